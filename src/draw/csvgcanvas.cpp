/*
 * Writes a drawing as SVG text. Each drawing call appends to m_Body with the pen, fill, text
 * colour and weight set at that moment, so later changes of these do not touch what is already
 * drawn. Clear replaces the body, and GetSvg wraps it in the root element without changing it.
 * Text is measured with the font family and pixel size that the root element names, so a layout
 * made by GetTextExtent agrees with what DrawText writes.
 */
#include "csvgcanvas.h"

#include "util/markup.h"

#include <pango/pangocairo.h>

#include <cstdio>

const char* const cSvgCanvas::kFontFamily = "DejaVu Sans";

namespace
{
// Eight bytes hold '#', six hex digits and the terminator: a green of 160 alone gives "#00a000".
// The alpha is left out.
std::string Colour(const wxColour& colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.Red(), colour.Green(), colour.Blue());
    return text;
}

std::string Number(int value)
{
    return std::to_string(value);
}
} // namespace

// Pango's layout on a one-pixel image surface: text measured as a browser sets it, with no
// display. The font map is the measurer's own, not the thread's default that Pango keeps until
// the process ends: what it found of the fonts goes with it.
class cSvgCanvas::cMeasure
{
public:
    cMeasure()
        : m_Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
          m_Cairo(cairo_create(m_Surface)), m_FontMap(pango_cairo_font_map_new()),
          m_Context(pango_font_map_create_context(m_FontMap)),
          m_Font(pango_font_description_from_string(kFontFamily))
    {
        pango_cairo_update_context(m_Cairo, m_Context);
        m_Layout = pango_layout_new(m_Context);
        // An absolute size is in device units, here 12 * 1024 Pango units, so no resolution turns
        // it into another number of pixels as it would a size in points.
        pango_font_description_set_absolute_size(m_Font, kFontPixels * PANGO_SCALE);
    }
    ~cMeasure()
    {
        pango_font_description_free(m_Font);
        g_object_unref(m_Layout);
        g_object_unref(m_Context);
        g_object_unref(m_FontMap);
        cairo_destroy(m_Cairo);
        cairo_surface_destroy(m_Surface);
    }
    cMeasure(const cMeasure&) = delete;
    cMeasure& operator=(const cMeasure&) = delete;

    // The text's box and its baseline below the box's top, in pixels.
    wxSize Extent(const wxString& text, bool bold, int* baseline)
    {
        pango_font_description_set_weight(m_Font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // The layout keeps its own copy of the description, so a changed weight must be handed
        // over again.
        pango_layout_set_font_description(m_Layout, m_Font);
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(m_Layout, utf8.data(), static_cast<int>(utf8.length()));
        PangoRectangle logical;
        // The logical box, unlike the ink box, counts blanks and the font's full line height.
        pango_layout_get_pixel_extents(m_Layout, nullptr, &logical);
        if (baseline != nullptr)
            *baseline = PANGO_PIXELS(pango_layout_get_baseline(m_Layout));
        return wxSize(logical.width, logical.height);
    }

private:
    cairo_surface_t* m_Surface;
    cairo_t* m_Cairo;
    PangoFontMap* m_FontMap;
    PangoContext* m_Context;
    PangoFontDescription* m_Font;
    PangoLayout* m_Layout = nullptr;
};

cSvgCanvas::cSvgCanvas(const wxSize& size) : m_Size(size), m_Measure(std::make_unique<cMeasure>())
{
}

// Defaulted here, where cMeasure is complete, because unique_ptr has to delete it.
cSvgCanvas::~cSvgCanvas() = default;

std::string cSvgCanvas::GetSvg(const wxString& title) const
{
    const std::string w = Number(m_Size.x), h = Number(m_Size.y);
    // The viewBox equals the size, so a coordinate is a pixel. m_Body goes in as it is: DrawText
    // has escaped its texts already.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\" role=\"img\" font-family=\"" + kFontFamily +
           ", sans-serif\" font-size=\"" + Number(kFontPixels) + "px\"><title>" +
           MarkupEscaped(title) + "</title>" + m_Body + "</svg>";
}

void cSvgCanvas::Clear(const wxColour& background)
{
    m_Body = "<rect x=\"0\" y=\"0\" width=\"" + Number(m_Size.x) + "\" height=\"" +
             Number(m_Size.y) + "\" fill=\"" + Colour(background) + "\"/>";
}

void cSvgCanvas::SetPen(const sPen& pen)
{
    m_Pen = pen;
}

void cSvgCanvas::SetFill(const wxColour& fill)
{
    m_Fill = fill;
}

void cSvgCanvas::SetTextColour(const wxColour& colour)
{
    m_Text = colour;
}

void cSvgCanvas::SetBold(bool bold)
{
    m_Bold = bold;
}

std::string cSvgCanvas::StrokeAttributes() const
{
    std::string out = " stroke=\"" + Colour(m_Pen.m_Colour) + "\"";
    if (m_Pen.m_Width != 1)
        out += " stroke-width=\"" + Number(m_Pen.m_Width) + "\"";
    if (m_Pen.m_Dash == DASH_SHORT)
        out += " stroke-dasharray=\"3 3\"";
    else if (m_Pen.m_Dash == DASH_LONG)
        out += " stroke-dasharray=\"8 4\"";
    return out;
}

std::string cSvgCanvas::FillAttribute() const
{
    // "none" is written out because SVG fills a shape with black when no fill is given.
    return " fill=\"" + (m_Fill.IsOk() ? Colour(m_Fill) : std::string("none")) + "\"";
}

void cSvgCanvas::DrawLine(const wxPoint& from, const wxPoint& to)
{
    m_Body += "<line x1=\"" + Number(from.x) + "\" y1=\"" + Number(from.y) + "\" x2=\"" +
              Number(to.x) + "\" y2=\"" + Number(to.y) + "\"" + StrokeAttributes() + "/>";
}

void cSvgCanvas::DrawLines(const std::vector<wxPoint>& points)
{
    if (points.size() < 2)
        return;
    m_Body += "<polyline points=\"";
    for (const wxPoint& p : points)
        m_Body += Number(p.x) + "," + Number(p.y) + " ";
    // The last pair left a blank behind it, which becomes the closing quote. At least two points
    // were written, so the blank is there.
    m_Body.back() = '"';
    m_Body += " fill=\"none\"" + StrokeAttributes() + "/>";
}

void cSvgCanvas::DrawCircle(const wxPoint& centre, int radius)
{
    m_Body += "<circle cx=\"" + Number(centre.x) + "\" cy=\"" + Number(centre.y) + "\" r=\"" +
              Number(radius) + "\"" + FillAttribute() + StrokeAttributes() + "/>";
}

void cSvgCanvas::DrawRectangle(const wxRect& rect)
{
    m_Body += "<rect x=\"" + Number(rect.x) + "\" y=\"" + Number(rect.y) + "\" width=\"" +
              Number(rect.width) + "\" height=\"" + Number(rect.height) + "\"" + FillAttribute() +
              StrokeAttributes() + "/>";
}

void cSvgCanvas::DrawText(const wxString& text, const wxPoint& topLeft)
{
    // SVG places text by its baseline, callers by its top: a top of 20 and a baseline 11 below it
    // give y 31.
    int baseline = 0;
    m_Measure->Extent(text, m_Bold, &baseline);
    m_Body += "<text x=\"" + Number(topLeft.x) + "\" y=\"" + Number(topLeft.y + baseline) +
              "\" fill=\"" + Colour(m_Text) + "\"" + (m_Bold ? " font-weight=\"bold\"" : "") + ">" +
              MarkupEscaped(text) + "</text>";
}

wxSize cSvgCanvas::GetTextExtent(const wxString& text) const
{
    // Measured in the current weight, so SetBold comes before this as it does before DrawText.
    return m_Measure->Extent(text, m_Bold, nullptr);
}
