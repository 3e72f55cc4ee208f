/*
 * Holds one icon as a list of coloured polylines on a rounded tile and renders it in two ways: as
 * SVG text, or onto a graphics context scaled to a given size. The constructor fills the list, and
 * both renderers walk it in order, so later lines cover earlier ones. Tile, widths and round line
 * ends are set in each renderer separately and must be changed in both to stay alike.
 */
#include "cicondrawing.h"

#include <wx/brush.h>
#include <wx/graphics.h>

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kGridTop = 84;
constexpr double kGridBottom = 180;
constexpr double kCursorX = 156;
constexpr double kTraceWidth = 15;
constexpr double kLineWidth = 6;

// A speed trace through two corners: fast on the straights, slow at the apexes, sharp at the
// bottom like a braking zone. The slower lap's dips are deeper and come later.
std::vector<wxPoint2DDouble> Trace(double dipDepth, double shift)
{
    constexpr double kLeft = 34;
    constexpr double kRight = 222;
    std::vector<wxPoint2DDouble> points;
    for (double x = kLeft; x <= kRight; x += 2)
    {
        // The phase runs once round over the width of 188, and doubling it below gives two dips:
        // at x = 81 and 175 unshifted, at 91 and 185 with a shift of 10.
        const double phase = 2.0 * kPi * (x - kLeft - shift) / (kRight - kLeft);
        // The base lies between 0 and 1, as a fractional power needs; the exponent narrows the
        // dips and leaves their full depth at 1.
        const double dip = std::pow(0.5 - 0.5 * std::cos(2.0 * phase), 2.5);
        // y grows downwards, so a depth of 96 takes the trace from 76 down to 172.
        points.emplace_back(x, 76 + dipDepth * dip);
    }
    return points;
}

wxString Number(double value)
{
    // FromCDouble writes a decimal point in every locale, which SVG requires; a comma would split
    // the coordinate in two.
    return wxString::FromCDouble(std::round(value * 100.0) / 100.0);
}
} // namespace

cIconDrawing::cIconDrawing() : m_Tile(0x20, 0x26, 0x2E), m_Corner(44)
{
    // The window icon's colours.
    const wxColour grid(0x4A, 0x55, 0x63);
    const wxColour fast(0x3D, 0xDC, 0x97);
    const wxColour slow(0xF5, 0xA6, 0x23);
    const wxColour cursor(0xE5, 0x48, 0x4D);
    m_Lines.push_back({grid, kLineWidth, {{32, kGridTop}, {224, kGridTop}}});
    m_Lines.push_back({grid, kLineWidth, {{32, kGridBottom}, {224, kGridBottom}}});
    m_Lines.push_back({slow, kTraceWidth, Trace(118, 10)});
    m_Lines.push_back({fast, kTraceWidth, Trace(96, 0)});
    m_Lines.push_back({cursor, kLineWidth, {{kCursorX, 36}, {kCursorX, 220}}});
}

wxString cIconDrawing::ToSvg() const
{
    const wxString side = Number(kDesignSize);
    wxString svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side
        << "\" viewBox=\"0 0 " << side << " " << side << "\">\n"
        << "<title>Trackscope</title>\n"
        << "<rect width=\"" << side << "\" height=\"" << side << "\" rx=\"" << Number(m_Corner)
        << "\" fill=\"" << m_Tile.GetAsString(wxC2S_HTML_SYNTAX) << "\"/>\n";
    for (const sLine& line : m_Lines)
    {
        svg << "<polyline fill=\"none\" stroke=\"" << line.m_Colour.GetAsString(wxC2S_HTML_SYNTAX)
            << "\" stroke-width=\"" << Number(line.m_Width)
            << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < line.m_Points.size(); ++i)
            svg << (i == 0 ? "" : " ") << Number(line.m_Points[i].m_x) << ","
                << Number(line.m_Points[i].m_y);
        svg << "\"/>\n";
    }
    svg << "</svg>\n";
    return svg;
}

void cIconDrawing::Paint(wxGraphicsContext& gc, int size) const
{
    const double scale = static_cast<double>(size) / kDesignSize;
    // From here on coordinates and pen widths are in design units. The scale remains set on gc
    // afterwards.
    gc.Scale(scale, scale);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(m_Tile));
    gc.DrawRoundedRectangle(0, 0, kDesignSize, kDesignSize, m_Corner);
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const sLine& line : m_Lines)
    {
        wxGraphicsPenInfo pen(line.m_Colour, line.m_Width);
        pen.Cap(wxCAP_ROUND).Join(wxJOIN_ROUND);
        gc.SetPen(gc.CreatePen(pen));
        gc.StrokeLines(line.m_Points.size(), line.m_Points.data());
    }
}
