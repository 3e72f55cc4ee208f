#include "cgraph.h"
#include "cgraphview.h"

#include "ui/event.h"
#include "ui/cinvertoverlay.h"
#include "crasterimage.h"
#include "cplotmath.h"
#include "cruler.h"
#include "ui/graphpens.h"
#include "util/global.h"
#include "lapdata/clap.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace
{
// A grid line or a ruler label closer to zero than this is the zero line.
constexpr double kZeroTolerance = 2e-6;
// However small the step against the values, a grid never draws more lines than this.
constexpr int kMaxGridLines = 10000;

// At zoom 1 the whole range just fills the window, so a graph never zooms out beyond its range.
constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 100.0f;
// Bands smaller than this in either direction are taken as a slip of the hand, not a zoom.
constexpr int kMinBand = 10;
// Ten scroll units are a tenth of the window.
constexpr int kWheelScrollUnits = 10;
} // namespace

cGraph::cGraph(cGraphView* view, int type)
    : wxWindow(view, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxBORDER_SIMPLE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "panel"),
      m_View(view), m_GraphType(type)
{
    BuildMenu();
    SetBackgroundColour(*wxWHITE);
    // The view scrolls this window instead of itself, which is why UpdateScales sets the virtual
    // size here but the scroll rate on the view.
    m_View->SetTargetWindow(this);

    Bind(wxEVT_IDLE, &cGraph::OnIdle, this);
    Bind(wxEVT_SIZE, &cGraph::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &cGraph::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, &cGraph::OnLeftDown, this);
    Bind(wxEVT_MOTION, &cGraph::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &cGraph::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &cGraph::OnResetGesture, this);
    Bind(wxEVT_MIDDLE_DOWN, &cGraph::OnResetGesture, this);
    Bind(wxEVT_RIGHT_DOWN, &cGraph::OnRightDown, this);
    Bind(wxEVT_MENU, &cGraph::OnMenu, this);
    Bind(wxEVT_MOUSEWHEEL, &cGraph::OnMouseWheel, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &cGraph::OnCaptureLost, this);
}

cGraph::~cGraph()
{
    // wxWidgets asserts when a window is destroyed while it still holds the mouse, as a graph
    // closed in mid-drag would.
    if (HasCapture())
        ReleaseMouse();
}

void cGraph::BuildMenu()
{
    m_Menu.Append(ID_FIT, "Fit");
    m_Menu.Append(ID_RESETZOOMY, "Reset zoom Y");
    m_Menu.Append(ID_RESETZOOM, "Reset zoom X+Y");
    m_Menu.AppendSeparator();
    m_Menu.Append(ID_MOVEUP, "Move graph up");
    m_Menu.Append(ID_MOVEDOWN, "Move graph down");
    m_Menu.AppendSeparator();
    m_Menu.Append(ID_EQUALHEIGHTS, "Equal height graphs");
    m_Menu.AppendSeparator();
    m_Menu.Append(ID_EXPORTIMAGE, wxString::FromUTF8("Export graph as image\u2026"));
}

int cGraph::GetRubberBandMode(const wxMouseEvent& /*event*/)
{
    // Without an override no band ever starts: a drag stays in RBBMODE_PREPARE, and its release
    // still counts as a click.
    return RBBMODE_NONE;
}

void cGraph::OnClick(int /*x*/, int /*y*/) {}

void cGraph::SyncWith(cGraph* /*other*/) {}

int cGraph::GetType() const
{
    wxASSERT(this->m_PtrChecker.IsValid());
    return m_GraphType;
}

cCurve* cGraph::GetCurve(int index) const
{
    // A negative index, such as the -1 FindCurve gives for a lap without a curve, yields null
    // without the assertion Item makes for an index past the end.
    return index >= 0 ? m_Curves.Item(static_cast<std::size_t>(index)) : nullptr;
}

void cGraph::SetRulerX(cRuler* ruler)
{
    m_RulerX = ruler;
}

void cGraph::SetRulerY(cRuler* ruler)
{
    m_RulerY = ruler;
}

cRuler::sScale cGraph::GetRulerScale(int side) const
{
    const bool x = side == wxBOTTOM;
    return cRuler::sScale{GetPixelMap(), x ? m_TickStepX : m_TickStepY,
                          x ? m_SubTicksX : m_SubTicksY, x && IsXTime(), GetAxisUnit(side)};
}

// ---------------------------------------------------------------------------------------------
// Values and pixels

cPixelMap cGraph::GetPixelMap() const
{
    // The scroll helper moves every canvas position by the same amount.
    int offsetX = 0;
    int offsetY = 0;
    m_View->CalcScrolledPosition(0, 0, &offsetX, &offsetY);
    return cPixelMap(static_cast<double>(m_ScaleX) * m_ZoomX, m_MinX, offsetX,
                     static_cast<double>(m_ScaleY) * m_ZoomY, m_MaxY, offsetY);
}

int cGraph::XToPixel(float x) const
{
    return GetPixelMap().X(x);
}

int cGraph::YToPixel(float y) const
{
    return GetPixelMap().Y(y);
}

float cGraph::PixelToX(int px) const
{
    return GetPixelMap().ToX(px);
}

float cGraph::PixelToY(int py) const
{
    return GetPixelMap().ToY(py);
}

// The origin is the bottom left corner of the window, the same pair of values that SetOrigin
// takes.
void cGraph::GetOrigin(float& x, float& y) const
{
    x = PixelToX(0);
    y = PixelToY(GetClientSize().y);
}

void cGraph::SetOrigin(float x, float y)
{
    HideCrossHair();
    m_OriginX = x;
    const int px = XToPixel(x);
    int ux = 1;
    int uy = 1;
    m_View->GetScrollPixelsPerUnit(&ux, &uy);
    ux = std::max(1, ux);
    uy = std::max(1, uy);
    int vx = 0;
    int vy = 0;
    m_View->GetViewStart(&vx, &vy);
    // The unit nearest to the canvas column of x, counted from the canvas's start. Counted from
    // where the view stands, a value half-way between two units went to one or the other by
    // where that was, so that putting the same edge back after a resize moved the view by a
    // unit that nobody was told of.
    const double column = static_cast<double>(vx) * ux + px;
    vx = static_cast<int>(std::lround(column / ux));
    // Y from its exact canvas row, counted likewise: the value read back from the bottom edge
    // lies a fraction of a pixel below the edge's row, which a truncated pixel takes for a whole
    // one, and a view kept where it was would creep up a unit at every move along X.
    const double row = static_cast<double>(m_ScaleY) * m_ZoomY * (m_MaxY - y) - GetClientSize().y;
    if (std::isfinite(row))
        vy = static_cast<int>(std::lround(std::clamp(row / uy, -1e9, 1e9)));
    // The scroll helper reads -1 as "leave this axis alone", so a position before the start is
    // given as the start itself.
    m_View->Scroll(std::max(0, vx), std::max(0, vy));
}

// ---------------------------------------------------------------------------------------------
// Ranges, scales and ticks

void cGraph::UpdateRanges()
{
    wxASSERT(this->m_PtrChecker.IsValid());
    if (m_Curves.IsEmpty())
    {
        m_MinX = 0.0f;
        m_MaxX = 1.0f;
        m_MinY = 0.0f;
        m_MaxY = 1.0f;
    }
    else
    {
        m_MinX = m_MinY = 1e20f;
        m_MaxX = m_MaxY = -1e20f;
        // After a change of the speed unit or of the math channels every graph is rebuilt, and
        // its curves read their values again.
        bool anyValues = false;
        for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        {
            if (m_Curves[i]->IsStale())
                m_Curves[i]->UpdateBounds();
            anyValues = anyValues || m_Curves[i]->HasValues();
        }
        for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        {
            cCurve* curve = m_Curves[i];
            // A curve without one usable value has only made-up bounds, which must not stretch
            // the others'.
            if (anyValues && !curve->HasValues())
                continue;
            m_MinX = std::min(m_MinX, curve->GetMinX());
            m_MaxX = std::max(m_MaxX, curve->GetMaxX());
            m_MinY = std::min(m_MinY, curve->GetMinY());
            m_MaxY = std::max(m_MaxY, curve->GetMaxY());
        }
    }
    wxASSERT(m_MinX <= m_MaxX);
    wxASSERT(m_MinY <= m_MaxY);
    cPlotMath::WidenRange(m_MinX, m_MaxX);
    cPlotMath::WidenRange(m_MinY, m_MaxY);
    OnRangesChanged();
    UpdateScales();
    OnRangesApplied();
}

void cGraph::UpdateScales()
{
    int w = 0;
    int h = 0;
    GetClientSize(&w, &h);
    OnScaling(w, h);
    m_ScaleX = w / (m_MaxX - m_MinX);
    m_ScaleY = h / (m_MaxY - m_MinY);
    SetVirtualSize(cPixelMap::ToInt(w * static_cast<double>(m_ZoomX)),
                   cPixelMap::ToInt(h * static_cast<double>(m_ZoomY)));
    // A scroll unit is a hundredth of the window; setting the rate also fits the scroll bars to
    // the new virtual size.
    m_View->SetScrollRate(std::max(1, w / 100), std::max(1, h / 100));
    GetClientSize(&w, &h);
    m_ClientSize = wxSize(w, h);
    cPlotMath::CalcTicks((m_MaxX - m_MinX) / m_ZoomX, w, IsXIntegral(), m_TickStepX, m_SubTicksX);
    cPlotMath::CalcTicks((m_MaxY - m_MinY) / m_ZoomY, h, IsYIntegral(), m_TickStepY, m_SubTicksY);
}

// ---------------------------------------------------------------------------------------------
// Zoom

bool cGraph::StoreZoom(float& current, float zoom)
{
    // The negated comparison also turns a zoom that is not a number into kMinZoom; a plain zoom <
    // kMinZoom would let it through.
    if (!(zoom >= kMinZoom))
        zoom = kMinZoom;
    if (zoom > kMaxZoom)
        zoom = kMaxZoom;
    // False tells ZoomBy that nothing changed, as when the zoom already stands at its limit, and
    // spares a repaint.
    if (zoom == current)
        return false;
    current = zoom;
    return true;
}

// Only stores the zoom. The caller still has to run UpdateScales, SetOrigin and Refresh, as Fit
// and EndRubberBand do after setting both axes.
bool cGraph::SetZoomX(float zoom)
{
    return StoreZoom(m_ZoomX, zoom);
}

bool cGraph::SetZoomY(float zoom)
{
    return StoreZoom(m_ZoomY, zoom);
}

void cGraph::ZoomBy(float& current, float factor)
{
    wxASSERT(factor > 0);
    float x = 0.0f;
    float y = 0.0f;
    GetOrigin(x, y);
    if (IsSameScale())
    {
        // Both alike, as far as the one that reaches a limit first allows.
        const float zoom = current;
        if (!StoreZoom(current, factor * current))
            return;
        const float applied = current / zoom;
        current = zoom;
        StoreZoom(m_ZoomX, applied * m_ZoomX);
        StoreZoom(m_ZoomY, applied * m_ZoomY);
    }
    else if (!StoreZoom(current, factor * current))
        return;
    UpdateScales();
    SetOrigin(x, y);
    Refresh();
}

void cGraph::ZoomOnto(float zx, float zy, float left, float bottom, float right, float top)
{
    if (IsSameScale())
        zx = zy = std::min(zx, zy);
    SetZoomX(zx);
    SetZoomY(zy);
    UpdateScales();
    const wxSize size = GetClientSize();
    const float shownX = PixelToX(size.x) - PixelToX(0);
    const float shownY = PixelToY(0) - PixelToY(size.y);
    // An axis that shows more than the values, by more than a rounding error, puts them in its
    // middle.
    constexpr float kMore = 1.001f;
    if (shownX > (right - left) * kMore)
        left = (left + right) / 2.0f - shownX / 2.0f;
    if (shownY > (top - bottom) * kMore)
        bottom = (bottom + top) / 2.0f - shownY / 2.0f;
    SetOrigin(left, bottom);
    Refresh();
}

void cGraph::ZoomXBy(float factor)
{
    ZoomBy(m_ZoomX, factor);
}

void cGraph::ZoomYBy(float factor)
{
    ZoomBy(m_ZoomY, factor);
}

void cGraph::ResetZoom(int orientation)
{
    if (m_ZoomX == 1.0f && m_ZoomY == 1.0f)
        return;
    if ((orientation & wxHORIZONTAL) || IsSameScale())
        m_ZoomX = 1.0f;
    if ((orientation & wxVERTICAL) || IsSameScale())
        m_ZoomY = 1.0f;
    UpdateScales();
    Refresh();
}

bool cGraph::GetShownBounds(float& minX, float& maxX, float& minY, float& maxY)
{
    minX = minY = 1e20f;
    maxX = maxY = -1e20f;
    const float start = GetShownStart();
    const float end = GetShownEnd();
    if (!(end > start))
        return false;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
    {
        cCurve* curve = m_Curves[i];
        if (!curve->IsShown())
            continue;
        float x0 = 0.0f;
        float x1 = 0.0f;
        float y0 = 0.0f;
        float y1 = 0.0f;
        // Nothing of it to fit to: a fit to the made-up bounds zoomed into a few metres.
        if (!curve->GetBounds(start, end, x0, x1, y0, y1))
            continue;
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    }
    if (maxY < minY)
        return false;
    cPlotMath::WidenRange(minX, maxX);
    cPlotMath::WidenRange(minY, maxY);
    PadY(minY, maxY);
    return true;
}

float cGraph::FittedZoom(float full, float part)
{
    // Within this of the whole, the part is the whole.
    constexpr float kWholeShare = 1.02f;
    const float zoom = full / part;
    return zoom < kWholeShare ? kMinZoom : zoom;
}

void cGraph::Fit()
{
    wxASSERT(this->m_PtrChecker.IsValid());
    if (m_Curves.IsEmpty())
        return;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    if (!GetShownBounds(minX, maxX, minY, maxY))
        return;
    ZoomOnto(FittedZoom(m_MaxX - m_MinX, maxX - minX), FittedZoom(m_MaxY - m_MinY, maxY - minY),
             minX, minY, maxX, maxY);
    MarkViewChanged();
}

bool cGraph::HasNothingToShow() const
{
    if (m_Curves.IsEmpty())
        return false;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        if (m_Curves[i]->IsShown() && m_Curves[i]->HasValues())
            return false;
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        if (m_Curves[i]->IsShown())
            return true;
    return false;
}

void cGraph::DrawNothingToShow(wxDC& dc, const wxSize& size) const
{
    if (!HasNothingToShow())
        return;
    const wxString text = kNothingToShow;
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
}

void cGraph::Rebuild()
{
    wxASSERT(this->m_PtrChecker.IsValid());
    UpdateRanges();
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void cGraph::ForEachGridLine(int w, int h, bool vertical,
                             const std::function<void(bool, int, bool)>& line) const
{
    // Doubles keep the steps exact enough that a far-off origin cannot stall the loops.
    const double stepX = m_TickStepX;
    // The walk begins a step before the first tick and hands on the first line past the far edge
    // before it stops, so a caller also gets positions just outside the window and must cope with
    // them.
    double v = cPlotMath::TickStart(PixelToX(0), stepX) - stepX;
    for (int n = 0; vertical && n < kMaxGridLines; ++n)
    {
        const int px = XToPixel(static_cast<float>(v));
        // Adding the step again and again can miss zero by a rounding error, so the zero line is
        // recognised within a tolerance.
        line(true, px, std::fabs(v) < kZeroTolerance);
        if (px > w)
            break;
        v += stepX;
    }
    const double stepY = m_TickStepY;
    // The horizontal lines run from above the top edge downward, so the value falls while the
    // pixel row grows toward h.
    v = cPlotMath::TickStart(PixelToY(0), stepY) + stepY;
    for (int n = 0; n < kMaxGridLines; ++n)
    {
        const int py = YToPixel(static_cast<float>(v));
        line(false, py, std::fabs(v) < kZeroTolerance);
        if (py > h)
            break;
        v -= stepY;
    }
}

void cGraph::DrawGrid(wxDC& dc, int w, int h, const sGridStyle& style)
{
    ForEachGridLine(w, h, style.vertical,
                    [&](bool vertical, int pos, bool zero)
                    {
                        // The zero line is dark only on an axis for which the style asks for it;
                        // elsewhere it looks like the other lines.
                        const bool dark = zero && (vertical ? style.zeroX : style.zeroY);
                        dc.SetPen(dark ? GetDarkGridPen() : GetLightGridPen());
                        if (vertical)
                            dc.DrawLine(pos, 0, pos, h);
                        else
                            dc.DrawLine(0, pos, w, pos);
                    });
}

void cGraph::DrawGrid(cRasterImage& image, const sGridStyle& style)
{
    const wxSize size = image.GetSize();
    ForEachGridLine(size.x, size.y, style.vertical,
                    [&](bool vertical, int pos, bool zero)
                    {
                        const bool dark = zero && (vertical ? style.zeroX : style.zeroY);
                        image.SetColour((dark ? GetDarkGridPen() : GetLightGridPen()).GetColour());
                        if (vertical)
                            image.Column(pos);
                        else
                            image.Row(pos);
                    });
}

bool cGraph::IsPixelTarget(const wxDC& dc)
{
    double sx = 0.0;
    double sy = 0.0;
    dc.GetUserScale(&sx, &sy);
    // Asked of the class, never by a cast: the library's cast converts before it checks.
    const bool pixels =
        dc.IsKindOf(wxCLASSINFO(wxMemoryDC)) || dc.IsKindOf(wxCLASSINFO(wxWindowDC));
    return pixels && sx == 1.0 && sy == 1.0 && dc.GetLogicalOrigin() == wxPoint(0, 0) &&
           dc.GetDeviceOrigin() == wxPoint(0, 0);
}

void cGraph::Draw(wxDC& dc)
{
    // The same three steps in the same order as PaintFromLayer, but straight into the given
    // context, without using or changing the kept bitmap.
    DrawLayer(dc);
    DrawOverlays(dc);
    FinishDrawing(dc);
}

void cGraph::Refresh(bool eraseBackground, const wxRect* rect)
{
    // Only a refresh of the whole window discards the kept bitmap. One with a rectangle repaints
    // from it, so it suits changes to the overlays but not to the curves.
    if (rect == nullptr)
        m_LayerValid = false;
    wxWindow::Refresh(eraseBackground, rect);
}

cGraph::sLayerKey cGraph::GetLayerKey(const wxSize& size) const
{
    int offsetX = 0;
    int offsetY = 0;
    m_View->CalcScrolledPosition(0, 0, &offsetX, &offsetY);
    sLayerKey key;
    key.m_Looks = {static_cast<double>(size.x),
                   static_cast<double>(size.y),
                   m_MinX,
                   m_MaxX,
                   m_MinY,
                   m_MaxY,
                   m_ScaleX,
                   m_ScaleY,
                   m_ZoomX,
                   m_ZoomY,
                   static_cast<double>(offsetX),
                   static_cast<double>(offsetY)};
    key.m_Reads.reserve(m_Curves.GetCount());
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
    {
        const cCurve* curve = m_Curves[i];
        const wxColour colour = curve->GetPen().GetColour();
        key.m_Looks.push_back(curve->IsShown() ? 1.0 : 0.0);
        key.m_Looks.push_back(static_cast<double>(colour.GetRGB()));
        key.m_Looks.push_back(static_cast<double>(curve->GetLap()->GetStateCount()));
        key.m_Reads.push_back(curve->GetReadKey());
    }
    AddLayerKey(key.m_Looks);
    return key;
}

void cGraph::PaintFromLayer(wxDC& dc)
{
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    sLayerKey key = GetLayerKey(size);
    if (!m_LayerValid || key != m_LayerKey || !m_Layer.IsOk() || m_Layer.GetSize() != size)
    {
        if (!m_Layer.IsOk() || m_Layer.GetSize() != size)
            m_Layer.Create(size);
        wxMemoryDC memory(m_Layer);
        DrawLayer(memory);
        m_LayerKey = std::move(key);
        m_LayerValid = true;
        ++m_LayerDraws;
    }
    dc.DrawBitmap(m_Layer, 0, 0, false);
    DrawOverlays(dc);
    FinishDrawing(dc);
}

void cGraph::FinishDrawing(wxDC& dc)
{
    if (m_RulerX != nullptr)
        m_RulerX->RefreshIfStale();
    if (m_RulerY != nullptr)
        m_RulerY->RefreshIfStale();
    // The paint covered the crosshair; it goes back by inversion as well, so that taking it
    // away later gives back the pixels just painted.
    if (m_CrossHairDrawn)
        cInvertOverlay(dc, GetClientSize()).CrossHair(m_CrossHairPos);
}

// ---------------------------------------------------------------------------------------------
// Crosshair and cursor

void cGraph::SetCrossHair(bool on)
{
    if (!on)
        HideCrossHair();
    m_CrossHairEnabled = on;
}

void cGraph::ShowCrossHair(int x, int y)
{
    // While a band is being dragged no crosshair is drawn. A button merely held down,
    // RBBMODE_PREPARE, does not prevent it.
    if (!m_CrossHairEnabled || m_RubberBandMode == RBBMODE_X || m_RubberBandMode == RBBMODE_XY)
        return;
    // Two crosshairs on the screen could never both be removed again.
    HideCrossHair();
    cInvertOverlay(this).CrossHair(wxPoint(x, y));
    m_CrossHairDrawn = true;
    m_CrossHairPos = wxPoint(x, y);
}

void cGraph::HideCrossHair()
{
    if (!m_CrossHairDrawn)
        return;
    // Inverting the same lines a second time restores the pixels, so this must use the position
    // last drawn and happen once only; m_CrossHairDrawn keeps count of that.
    cInvertOverlay(this).CrossHair(m_CrossHairPos);
    m_CrossHairDrawn = false;
}

void cGraph::ShowCrossHairAtMouse()
{
    const wxPoint mouse = GetMouseInClient();
    const wxSize size = GetClientSize();
    if (mouse.x >= 0 && mouse.x <= size.x && mouse.y >= 0 && mouse.y <= size.y)
        ShowCrossHair(mouse.x, mouse.y);
}

wxPoint cGraph::GetMouseInClient() const
{
    // While a cMouseSnapshot lives, its position is given instead of the mouse's present one, so
    // several steps in a row work with the same point.
    if (m_MouseSnapshot)
        return *m_MouseSnapshot;
    return ScreenToClient(wxGetMousePosition());
}

int cGraph::FindCurve(const cLap* lap) const
{
    for (std::size_t i = 0; i < m_Curves.GetCount(); ++i)
        if (m_Curves[i]->GetLap() == lap)
            return static_cast<int>(i);
    return -1;
}

void cGraph::FollowMouseWithCrossHair()
{
    // wxWidgets calls the handler bound last first, so OnCrossHairMotion runs before the OnMotion
    // bound in the constructor. When a band starts, OnMotion can then hide the crosshair just
    // shown before it draws the band.
    Bind(wxEVT_MOTION, &cGraph::OnCrossHairMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &cGraph::OnCrossHairEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &cGraph::OnCrossHairLeave, this);
}

void cGraph::OnCrossHairMotion(wxMouseEvent& event)
{
    // The rubber band sees the motion afterwards; while a band is dragged no crosshair shows.
    event.Skip();
    HideCrossHair();
    ShowCrossHairAtMouse();
}

void cGraph::OnCrossHairEnter(wxMouseEvent& event)
{
    event.Skip();
    ShowCrossHairAtMouse();
}

void cGraph::OnCrossHairLeave(wxMouseEvent& event)
{
    event.Skip();
    HideCrossHair();
}

cGraph::cMouseSnapshot::cMouseSnapshot(cGraph& graph) : m_Graph(graph)
{
    // Snapshots on one graph must not be nested: the end of the inner one clears the position for
    // the outer one too.
    m_Graph.m_MouseSnapshot = m_Graph.GetMouseInClient();
}

cGraph::cMouseSnapshot::~cMouseSnapshot()
{
    m_Graph.m_MouseSnapshot.reset();
}

void cGraph::PostCursorAtMouse(bool recentre)
{
    PostSetTrackCursorPos(PixelToX(GetMouseInClient().x), recentre);
}

void cGraph::PostNoCursor()
{
    PostSetTrackCursorPos(-1.0f, false);
}

void cGraph::SetFirstLast(bool first, bool last)
{
    m_Menu.Enable(ID_MOVEUP, !first);
    m_Menu.Enable(ID_MOVEDOWN, !last);
    // A graph that is both first and last is the only one, so there are no heights to make equal.
    m_Menu.Enable(ID_EQUALHEIGHTS, !(first && last));
}

// ---------------------------------------------------------------------------------------------
// Events

void cGraph::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!m_ViewChanged)
        return;
    // The flag is cleared before the call, so a change marked during OnViewChanged is handled at
    // the next idle event. Several changes between two idle events cause one call.
    m_ViewChanged = false;
    OnViewChanged();
}

void cGraph::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Layouts send size events for windows whose size stays as it was; they change nothing.
    if (!IsResize(event))
        return;
    m_LastSize = event.GetSize();
    // The zoom is relative to the window, so a zoomed graph that keeps its left and bottom edge
    // shows the same values at its new size: the track selection stays what every view shows.
    const bool keep = (m_ZoomX > 1.0f || m_ZoomY > 1.0f) && m_ClientSize.y > 0;
    const float left = PixelToX(0);
    const float right = PixelToX(m_ClientSize.x);
    float x = 0.0f;
    float y = 0.0f;
    if (keep)
    {
        x = GetKeptOriginX();
        y = PixelToY(m_ClientSize.y);
    }
    UpdateScales();
    if (keep)
        SetOrigin(x, y);
    // A new width changes the scroll unit, so the kept edge comes to the nearest unit of its own
    // and the view moves a little; the scroll bars that come and go with the zoom change the
    // width long after the view was reported. What the graph shows is reported again. A whole
    // range at zoom 1 is the same range at any width.
    if (m_ZoomX > 1.0f && (PixelToX(0) != left || PixelToX(m_ClientSize.x) != right))
        MarkViewChanged();
}

float cGraph::GetKeptOriginX() const
{
    // A graph scrolls in whole scroll units, so the value read back from its left edge misses
    // the one it was put at by up to half a unit, and every resize would add a miss of its own:
    // graphs given one selection would drift apart with each change of layout. While the edge
    // still stands within a unit of where it was put, it goes there again.
    const float shown = PixelToX(0);
    int ux = 1;
    int uy = 1;
    m_View->GetScrollPixelsPerUnit(&ux, &uy);
    // One scroll unit expressed in values of X: 8 pixels at a scale of 0.2 and zoom 2 are 8 / 0.4
    // = 20. An edge further than that from m_OriginX has been scrolled since, and its present
    // value is taken instead.
    const double unit = std::max(1, ux) / (static_cast<double>(m_ScaleX) * m_ZoomX);
    const bool stands = std::isfinite(m_OriginX) && std::fabs(shown - m_OriginX) <= unit;
    return stands ? m_OriginX : shown;
}

void cGraph::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE || m_RubberBandMode == RBBMODE_NONE)
    {
        event.Skip();
        return;
    }
    // In RBBMODE_PREPARE nothing has been drawn or captured yet, so resetting the mode is enough.
    // The later release of the button then finds RBBMODE_NONE and makes no click.
    if (m_RubberBandMode == RBBMODE_PREPARE)
        m_RubberBandMode = RBBMODE_NONE;
    else
        CancelRubberBand();
}

void cGraph::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    // A press may become a click or a drag. OnMotion decides on a drag, and OnLeftUp takes it as a
    // click if the mode is still RBBMODE_PREPARE.
    m_RubberBandMode = RBBMODE_PREPARE;
    m_RubberBandStart = event.GetPosition();
}

void cGraph::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (!event.LeftIsDown() || m_RubberBandMode == RBBMODE_NONE)
        return;
    if (m_RubberBandMode == RBBMODE_PREPARE)
    {
        // As long as the answer is RBBMODE_NONE the mode stays as it is, and the question is put
        // again at the next motion.
        const int newmode = GetRubberBandMode(event);
        wxASSERT(newmode != RBBMODE_PREPARE);
        if (newmode == RBBMODE_NONE || newmode == RBBMODE_PREPARE)
            return;
        HideCrossHair();
        // With the mouse captured, the motion and the release still arrive here when the pointer
        // leaves the window.
        if (!HasCapture())
            CaptureMouse();
        m_RubberBandMode = newmode;
        m_RubberBandEnd = m_RubberBandStart;
        if (newmode == RBBMODE_X)
        {
            // An X band spans the full height from bottom to top, so in EndRubberBand its height
            // equals the window's and the Y zoom and bottom edge stay as they were.
            m_RubberBandStart.y = GetClientSize().y;
            m_RubberBandEnd.y = 0;
        }
        DrawRubberBand();
        return;
    }
    // The first call inverts the old rectangle away and the second draws the new one, so
    // m_RubberBandEnd may change only between the two.
    DrawRubberBand();
    m_RubberBandEnd = event.GetPosition();
    if (m_RubberBandMode == RBBMODE_X)
        m_RubberBandEnd.y = 0;
    DrawRubberBand();
}

void cGraph::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    switch (m_RubberBandMode)
    {
    case RBBMODE_PREPARE:
        m_RubberBandMode = RBBMODE_NONE;
        OnClick(event.GetX(), event.GetY());
        break;
    case RBBMODE_X:
    case RBBMODE_XY:
        EndRubberBand();
        break;
    default:
        break;
    }
}

void cGraph::DrawRubberBand()
{
    cInvertOverlay(this).Rectangle(m_RubberBandStart, m_RubberBandEnd);
}

void cGraph::CancelRubberBand()
{
    // Drawing the band again removes it, so this may be called only while one is on the screen.
    // The corners are left as they are, since EndRubberBand still reads them.
    DrawRubberBand();
    if (HasCapture())
        ReleaseMouse();
    m_RubberBandMode = RBBMODE_NONE;
}

void cGraph::EndRubberBand()
{
    // A band of X alone spans the full height and leaves Y as it was.
    const bool bandY = m_RubberBandMode == RBBMODE_XY;
    CancelRubberBand();
    const wxSize size = GetClientSize();
    m_RubberBandEnd.x = std::clamp(m_RubberBandEnd.x, 0, size.x);
    m_RubberBandEnd.y = std::clamp(m_RubberBandEnd.y, 0, size.y);
    const int dx = m_RubberBandEnd.x - m_RubberBandStart.x;
    const int dy = m_RubberBandEnd.y - m_RubberBandStart.y;
    if (std::abs(dx) < kMinBand || std::abs(dy) < kMinBand)
        return;
    const float left = PixelToX(dx < 0 ? m_RubberBandEnd.x : m_RubberBandStart.x);
    const float bottom = PixelToY(dy < 0 ? m_RubberBandStart.y : m_RubberBandEnd.y);
    const float right = PixelToX(dx < 0 ? m_RubberBandStart.x : m_RubberBandEnd.x);
    const float top = PixelToY(dy < 0 ? m_RubberBandEnd.y : m_RubberBandStart.y);
    ZoomOnto(size.x * m_ZoomX / std::abs(dx), size.y * m_ZoomY / std::abs(dy), left, bottom, right,
             top);
    MarkViewChanged();
    if (bandY)
        OnUserMovedY();
}

void cGraph::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // Another window took the mouse in mid-drag: the band goes, and nothing zooms.
    if (m_RubberBandMode == RBBMODE_X || m_RubberBandMode == RBBMODE_XY)
        DrawRubberBand();
    // ReleaseMouse is not called, as the capture is already gone. The event must be handled all
    // the same, because wxWidgets asserts when a window that captures the mouse ignores its loss.
    m_RubberBandMode = RBBMODE_NONE;
}

void cGraph::OnResetGesture(wxMouseEvent& /*event*/)
{
    ResetZoom(wxBOTH);
    MarkViewChanged();
}

void cGraph::OnRightDown(wxMouseEvent& /*event*/)
{
    // The mouse is captured while a band is dragged, and a menu opened then would break into the
    // drag.
    if (HasCapture())
        return;
    m_Menu.Enable(ID_RESETZOOM, m_ZoomX != 1.0f || m_ZoomY != 1.0f);
    m_Menu.Enable(ID_RESETZOOMY, m_ZoomY != 1.0f);
    m_Menu.Enable(ID_FIT, !m_Curves.IsEmpty());
    PopupMenu(&m_Menu);
}

void cGraph::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_RESETZOOM:
        ResetZoom(wxBOTH);
        MarkViewChanged();
        break;
    case ID_RESETZOOMY:
        ResetZoom(wxVERTICAL);
        MarkViewChanged();
        OnUserMovedY();
        break;
    case ID_FIT:
        Fit();
        break;
    case ID_EQUALHEIGHTS:
        PostEqualHeights();
        break;
    case ID_MOVEUP:
        PostMoveGraph(cObjRef<cGraphView>::Of(m_View), -1);
        break;
    case ID_MOVEDOWN:
        PostMoveGraph(cObjRef<cGraphView>::Of(m_View), +1);
        break;
    case ID_EXPORTIMAGE:
        PostExportGraph(cObjRef<cGraphView>::Of(m_View));
        break;
    default:
        wxFAIL;
    }
}

void cGraph::OnMouseWheel(wxMouseEvent& event)
{
    const int rotation = event.GetWheelRotation();
    if (event.ControlDown())
    {
        const float factor = rotation > 0 ? 1.25f : 0.8f;
        if (event.ShiftDown())
        {
            ZoomYBy(factor);
            OnUserMovedY();
        }
        else
        {
            ZoomXBy(factor);
            MarkViewChanged();
        }
        return;
    }
    HideCrossHair();
    PostNoCursor();
    const int delta = rotation > 0 ? -kWheelScrollUnits : kWheelScrollUnits;
    int vx = 0;
    int vy = 0;
    m_View->GetViewStart(&vx, &vy);
    if (event.ShiftDown())
    {
        m_View->Scroll(vx, std::max(0, vy + delta));
        OnUserMovedY();
    }
    else
    {
        m_View->Scroll(std::max(0, vx + delta), vy);
        MarkViewChanged();
    }
}
