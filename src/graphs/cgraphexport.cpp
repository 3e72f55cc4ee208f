#include "cgraphexport.h"

#include "ccurve.h"
#include "cgraph_h.h"
#include "cgraph_xy.h"
#include "cgraph_y.h"
#include "cgraphview.h"
#include "cruler.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "util/catomicfile.h"
#include "util/cexception.h"
#include "util/filenamelength.h"
#include "util/markup.h"

#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>

#include <cmath>

namespace
{
// Laps named in a suggested file name before the rest are only counted.
constexpr std::size_t kMaxNamedLaps = 3;
// ".png" and ".svg" alike.
constexpr std::size_t kExtensionBytes = 4;
// Around and between the legend's texts.
constexpr int kLegendGap = 8;
// The graph's simple border as the toolkit draws it.
const wxColour kBorderColour(128, 128, 128);

// What a file name may not hold on the common file systems.
wxString FileNameSafe(wxString text)
{
    for (wxUniCharRef c : text)
        if (wxString("/\\:*?\"<>|").Find(c) != wxNOT_FOUND || c < wxUniChar(' '))
            c = '_';
    return text;
}

// The channel a graph shows, as its tool bar names it.
wxString ChannelName(const cGraph& graph)
{
    const auto* y = dynamic_cast<const cGraphY*>(&graph);
    if (y == nullptr)
        return graph.GetType() == GRAPHTYPE_XY ? "XY plot" : "Histogram";
    wxString name = cMgr::GetMgr()->GetChannels().GetName(y->GetLogType());
    if (cCarState::IsPerWheel(y->GetLogType()))
        name << " " << cCarState::GetWheelName(y->GetWheelType());
    if (y->IsDifference())
        name << " difference";
    return name;
}

// A channel with its wheel, if it has wheels, and its unit, if it has one: "Camber Front Left
// (°)".
wxString ChannelWithUnit(int type, int wheel, const wxString& suffix = wxString())
{
    wxString text = cMgr::GetMgr()->GetChannels().GetName(type);
    if (cCarState::IsPerWheel(type))
        text << " " << cCarState::GetWheelName(wheel);
    text << suffix;
    const wxString unit = cMgr::GetMgr()->GetChannels().GetUnit(type);
    if (!unit.empty())
        text << " (" << unit << ")";
    return text;
}

// What the picture shows, for its legend.
wxString LegendTitle(const cGraph& graph)
{
    if (const auto* y = dynamic_cast<const cGraphY*>(&graph))
    {
        // A difference names the lap it is taken from, as the graph's tool bar does.
        if (!y->IsDifference())
            return ChannelWithUnit(y->GetLogType(), y->GetWheelType());
        return ChannelWithUnit(y->GetLogType(), y->GetWheelType(), " difference") + " against " +
               y->DescribeDeltaLap();
    }
    if (const auto* xy = dynamic_cast<const cGraphXY*>(&graph))
        return ChannelWithUnit(xy->GetLogTypeY(), xy->GetWheelType()) + " against " +
               ChannelWithUnit(xy->GetLogTypeX(), xy->GetWheelType());
    if (const auto* h = dynamic_cast<const cGraphH*>(&graph))
        return "Histogram of " + ChannelWithUnit(h->GetLogType(), h->GetWheelType());
    return wxString();
}

// The window's client area in the view's client coordinates.
wxRect ClientRectIn(const wxWindow* window, const wxWindow* view)
{
    return wxRect(view->ScreenToClient(window->ClientToScreen(wxPoint(0, 0))),
                  window->GetClientSize());
}

wxRect WindowRectIn(const wxWindow* window, const wxWindow* view)
{
    const wxRect client = ClientRectIn(window, view);
    // The border lies evenly around the client area.
    const wxSize border = (window->GetSize() - client.GetSize()) / 2;
    return wxRect(client.GetPosition() - wxPoint(border.x, border.y), window->GetSize());
}

// A picture written over a symbolic link replaces the file the link leads to; a new picture is
// readable as any new file.
void WriteAll(const wxString& path, const void* data, std::size_t size)
{
    cAtomicFile file(path);
    std::fwrite(data, 1, size, file.GetStream());
    file.Commit();
}
} // namespace

cGraphExport::cGraphExport(cGraphView* view) : m_View(view)
{
    cGraph* graph = view->GetGraph();
    wxASSERT(graph != nullptr);
    if (graph == nullptr)
        return;
    // The crosshair belongs to the mouse, not to the picture; it comes back at the next move.
    graph->HideCrossHair();

    m_GraphRect = WindowRectIn(graph, view);
    m_HasBorder = graph->GetSize() != graph->GetClientSize();
    m_Parts.push_back({ClientRectIn(graph, view), [graph](wxDC& dc) { graph->Draw(dc); }});
    for (cRuler* ruler : {view->GetRulerY(), view->GetRulerX()})
        if (ruler != nullptr && ruler->IsShown())
            m_Parts.push_back(
                {ClientRectIn(ruler, view), [ruler](wxDC& dc) { ruler->Draw(dc); }, false});

    m_Bounds = m_GraphRect;
    for (const sPart& part : m_Parts)
        m_Bounds.Union(part.m_Rect);
    // Everything is placed from the picture's top left corner on, below the legend.
    sPart legend = MakeLegend(*graph, m_Bounds.width);
    const wxPoint origin = m_Bounds.GetPosition() - wxPoint(0, legend.m_Rect.height);
    m_Bounds = wxRect(0, 0, m_Bounds.width + kMarginRight,
                      m_Bounds.height + legend.m_Rect.height + kMarginBottom);
    m_GraphRect.Offset(-origin);
    for (sPart& part : m_Parts)
        part.m_Rect.Offset(-origin);
    m_Parts.push_back(std::move(legend));
}

cGraphExport::sPart cGraphExport::MakeLegend(const cGraph& graph, int width)
{
    // The channel in black, then each shown lap's name in its colour, on as many lines of the
    // picture's width as they need.
    std::vector<sLegendItem> items{{LegendTitle(graph), *wxBLACK, wxPoint()}};
    for (int i = 0; i < graph.GetCurveCount(); ++i)
        if (graph.GetCurve(i)->IsShown())
        {
            const cLap* lap = graph.GetCurve(i)->GetLap();
            items.push_back({lap->GetName(), lap->GetColour(), wxPoint()});
        }
    wxBitmap measure(1, 1);
    wxMemoryDC dc(measure);
    dc.SetFont(*wxNORMAL_FONT);
    const int lineHeight = dc.GetCharHeight() + kLegendGap / 2;
    int x = kLegendGap;
    int y = kLegendGap / 2;
    for (sLegendItem& item : items)
    {
        const int textWidth = dc.GetTextExtent(item.m_Text).x;
        if (x > kLegendGap && x + textWidth > width)
        {
            x = kLegendGap;
            y += lineHeight;
        }
        item.m_Pos = wxPoint(x, y);
        x += textWidth + 2 * kLegendGap;
    }
    const int height = y + lineHeight + kLegendGap / 2;
    const auto draw = [items](wxDC& legendDc)
    {
        legendDc.SetFont(*wxNORMAL_FONT);
        for (const sLegendItem& item : items)
        {
            legendDc.SetTextForeground(item.m_Colour);
            legendDc.DrawText(item.m_Text, item.m_Pos);
        }
    };
    return {wxRect(0, 0, width, height), draw};
}

wxString cGraphExport::SuggestName() const
{
    const cGraph* graph = m_View->GetGraph();
    wxString name;
    const cMgr* mgr = cMgr::GetMgr();
    if (!mgr->IsEmpty())
        name << mgr->GetLap(0)->GetTrackCode() << " ";
    name << (graph != nullptr ? ChannelName(*graph) : wxString("Graph"));
    wxArrayString laps;
    for (int i = 0; graph != nullptr && i < graph->GetCurveCount(); ++i)
        if (graph->GetCurve(i)->IsShown())
            laps.Add(graph->GetCurve(i)->GetLap()->GetName());
    for (std::size_t i = 0; i < laps.size() && i < kMaxNamedLaps; ++i)
        name << (i == 0 ? " - " : ", ") << laps[i];
    if (laps.size() > kMaxNamedLaps)
        name << wxString::Format(" and %zu more", laps.size() - kMaxNamedLaps);
    // Long lap names are cut where the name with its extension would pass the file system's limit.
    return CutToUtf8Length(FileNameSafe(name), kMaxFileNameBytes - kExtensionBytes);
}

wxImage cGraphExport::Render(const wxSize& size) const
{
    const wxSize natural = GetNaturalSize();
    if (natural.x <= 0 || natural.y <= 0 || size.x <= 0 || size.y <= 0)
        return wxImage();
    const double sx = static_cast<double>(size.x) / natural.x;
    const double sy = static_cast<double>(size.y) / natural.y;
    const auto scaled = [sx, sy](const wxRect& r)
    {
        const int left = static_cast<int>(std::lround(r.x * sx));
        const int top = static_cast<int>(std::lround(r.y * sy));
        return wxRect(left, top, static_cast<int>(std::lround((r.GetRight() + 1) * sx)) - left,
                      static_cast<int>(std::lround((r.GetBottom() + 1) * sy)) - top);
    };
    const wxBrush background(m_View->GetBackgroundColour());

    wxBitmap picture(size, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(background);
    dc.Clear();
    for (const sPart& part : m_Parts)
    {
        // Each window draws into a bitmap of its own, as on the screen it draws into its own
        // window: it takes the whole device context for itself.
        const wxRect target = scaled(part.m_Rect);
        if (target.width <= 0 || target.height <= 0)
            continue;
        wxBitmap bitmap(target.GetSize(), 24);
        {
            wxMemoryDC partDc(bitmap);
            partDc.SetBackground(background);
            partDc.Clear();
            partDc.SetUserScale(sx, sy);
            part.m_Draw(partDc);
        }
        // Pixel for pixel: a blit from the part's context would read it through its scale
        // and stretch a corner of the drawing over the whole part.
        dc.DrawBitmap(bitmap, target.GetPosition());
    }
    dc.SetUserScale(sx, sy);
    DrawBorder(dc);
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
}

void cGraphExport::DrawBorder(wxDC& dc) const
{
    if (!m_HasBorder)
        return;
    dc.SetPen(wxPen(kBorderColour));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(m_GraphRect);
}

void cGraphExport::SavePng(const wxString& path, const wxSize& size) const
{
    const wxImage image = Render(size);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream png;
    if (!image.IsOk() || !image.SaveFile(png, wxBITMAP_TYPE_PNG))
        throw cException("Could not make the picture for \"%s\"", path);
    const wxStreamBuffer* buffer = png.GetOutputStreamBuffer();
    WriteAll(path, buffer->GetBufferStart(), png.GetSize());
}

wxString cGraphExport::SvgPart(const sPart& part, int index)
{
    // The library's SVG device context writes a whole document to a file; its drawing is taken
    // out of it and nested at the part's place, where an inner <svg> also clips it as the window
    // clips on the screen.
    const wxString temp = wxFileName::CreateTempFileName("tsc-svg");
    if (temp.empty())
        throw cException("Could not make a temporary file for the drawing");
    {
        wxSVGFileDC dc(temp, part.m_Rect.width, part.m_Rect.height);
        part.m_Draw(dc);
    }
    wxString document;
    {
        wxFFile file(temp, "rb");
        if (!file.IsOpened() || !file.ReadAll(&document, wxConvUTF8))
            document.clear();
    }
    wxRemoveFile(temp);
    const std::size_t open = document.find("<svg ");
    const std::size_t body = open == wxString::npos ? wxString::npos : document.find('>', open);
    const std::size_t close = document.rfind("</svg>");
    if (body == wxString::npos || close == wxString::npos || close < body)
        throw cException("Could not make the drawing of the graph");
    wxString inner = document.Mid(body + 1, close - body - 1);
    // Clip paths are named by their number in each document; the parts share one document.
    const wxString prefix = wxString::Format("part%d-", index);
    inner.Replace("id=\"clip", "id=\"" + prefix + "clip");
    inner.Replace("url(#clip", "url(#" + prefix + "clip");
    const wxRect& r = part.m_Rect;
    return wxString::Format("<svg x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d "
                            "%d\" overflow=\"%s\">",
                            r.x, r.y, r.width, r.height, r.width, r.height,
                            part.m_Clip ? "hidden" : "visible") +
           inner + "</svg>\n";
}

void cGraphExport::SaveSvg(const wxString& path) const
{
    const wxSize size = GetNaturalSize();
    const wxColour background = m_View->GetBackgroundColour();
    wxString svg = wxString::Format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "version=\"1.1\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n"
        "<title>%s</title>\n"
        "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
        size.x, size.y, size.x, size.y, wxString::FromUTF8(MarkupEscaped(SuggestName())), size.x,
        size.y, background.GetAsString(wxC2S_HTML_SYNTAX));
    for (std::size_t i = 0; i < m_Parts.size(); ++i)
        svg += SvgPart(m_Parts[i], static_cast<int>(i));
    if (m_HasBorder)
        svg +=
            wxString::Format("<rect x=\"%g\" y=\"%g\" width=\"%d\" height=\"%d\" fill=\"none\" "
                             "stroke=\"%s\" stroke-width=\"1\"/>\n",
                             m_GraphRect.x + 0.5, m_GraphRect.y + 0.5, m_GraphRect.width - 1,
                             m_GraphRect.height - 1, kBorderColour.GetAsString(wxC2S_HTML_SYNTAX));
    svg += "</svg>\n";
    const wxScopedCharBuffer utf8 = svg.utf8_str();
    WriteAll(path, utf8.data(), utf8.length());
}
