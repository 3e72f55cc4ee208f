#include "clegend.h"

#include "ui/event.h"
#include "ui/settingskeys.h"
#include "ui/cgauge.h"
#include "analysis/csteerrange.h"
#include "graphs/cgraph.h"
#include "graphs/cgraphview.h"
#include "ui/cantialiasoff.h"
#include "ui/graphpens.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"
#include "ui/elidedname.h"
#include "ui/guiglobal.h"

#include <wx/config.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// The widest texts each column makes room for.
const char* const kNameSample = "WWWWWWWWW";
// The widest the name column grows for long names, as this many average characters: a longer
// name is shown with its middle elided, and whole in the tooltip of its row.
constexpr std::size_t kMaxNameChars = 40;
const char* const kGraphSample = "-99999.99";
const char* const kSpeedSample = "999.9";

constexpr int kRowGap = 8;
constexpr int kColumnGap = 8;
constexpr int kSwatchGap = 4;
constexpr int kSteerWidth = 45;
constexpr int kSteerColumn = 53;
// The steering header at its widest.
const wxString kSteerHeaderSample = wxString::FromUTF8("Steer \u00b11000\u00b0");
constexpr int kPedalWidth = 40;
constexpr int kPedalColumn = 48;
constexpr float kPedalRange = 100.0f;
constexpr int kPedalSteps = 4;
constexpr double kHighlightRadius = 3.0;
// The mark beside the reference lap's name, quieter than the name.
const wxColour kReferenceMarkColour(110, 110, 110);
// Rows the best size makes room for, header included, while few laps are loaded.
constexpr int kMinBestRows = 4;

cMgr* Mgr()
{
    return cMgr::GetMgr();
}

int LapCount()
{
    return static_cast<int>(Mgr()->GetLapCount());
}

// A pedal as read from the file may lie a little below zero or be no number at all; the gauge
// shows both as released.
float PedalValue(float value)
{
    return value > 0.0f ? value : 0.0f;
}
} // namespace

const char* const cLegend::kReferenceMark = " (reference)";

cLegend::cLegend(wxWindow* parent) : cPane(parent)
{
    // White, so that the row frame is erased by drawing it in white. Every paint covers what it
    // was asked to with a picture of its own, background included.
    SetBackgroundColour(*wxWHITE);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_Menu.Append(ID_CLOSE, "Close file");
    m_Menu.Append(ID_SHOW, "Show");
    m_Menu.AppendSeparator();
    m_Menu.Append(ID_CLOSEOTHERS, "Close other files");
    m_Menu.Append(ID_HIDEOTHERS, "Hide other files");
    m_Menu.Append(ID_SHOWALL, "Show all");
    m_Menu.AppendSeparator();
    m_ReferenceItems = new wxMenu;
    m_ReferenceEntry = m_Menu.AppendSubMenu(m_ReferenceItems, "Reference",
                                            "The lap every graph, pane and math channel compares "
                                            "with");
    m_Menu.AppendSeparator();
    m_Menu.AppendCheckItem(ID_DASHBOARD, "Show dashboard");

    Bind(wxEVT_PAINT, &cLegend::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &cLegend::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &cLegend::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &cLegend::OnRightDown, this);
    Bind(wxEVT_ENTER_WINDOW, &cLegend::OnMotion, this);
    Bind(wxEVT_MOTION, &cLegend::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &cLegend::OnLeave, this);
    Bind(wxEVT_MOUSEWHEEL, &cLegend::OnMouseWheel, this);
    Bind(wxEVT_MENU, &cLegend::OnMenu, this);
    UpdatePane();
}

cLegend::~cLegend() = default;

wxSize cLegend::DoGetBestSize() const
{
    const int rows = std::max(LapCount() + 2, kMinBestRows);
    return wxSize(m_MinWidth, kTop + m_LineHeight * rows);
}

wxSize cLegend::MeasureText(const wxString& text) const
{
    int width = 0;
    int height = 0;
    GetTextExtent(text, &width, &height, nullptr, nullptr, wxNORMAL_FONT);
    return wxSize(width, height);
}

// ---------------------------------------------------------------------------------------------
// The frame's notifications

void cLegend::UpdatePane()
{
    const wxSize sample = MeasureText(kNameSample);
    m_NameWidth = sample.x;
    m_TextHeight = sample.y;
    const int maxNameWidth = MeasureText(wxString('x', kMaxNameChars)).x;
    const int count = LapCount();
    const cLap* reference = MarkedLap();
    for (int k = 0; k < count; ++k)
    {
        const cLap* lap = Mgr()->GetLap(static_cast<std::size_t>(k));
        const wxSize name = MeasureText(lap->GetName());
        // The mark is never elided: the name gives way to it.
        const int mark = lap == reference ? MeasureText(kReferenceMark).x : 0;
        m_NameWidth = std::max(m_NameWidth, std::min(name.x + mark, maxNameWidth));
        m_TextHeight = std::max(m_TextHeight, name.y);
    }
    // Odd, so that the two pedal gauges, each half a row plus one pixel high and sharing a pixel
    // row, fill the row exactly.
    if (m_TextHeight % 2 == 0)
        ++m_TextHeight;
    // The line naming the ideal lap spans the swatches and the names, as wide as a name may be.
    m_ReferenceLine = count > 0 ? ReferenceLine() : wxString();
    if (!m_ReferenceLine.empty())
        m_NameWidth = std::max(
            m_NameWidth,
            std::min(MeasureText(m_ReferenceLine).x - m_TextHeight - kSwatchGap, maxNameWidth));

    m_LineHeight = m_TextHeight + kRowGap;
    m_NameX = m_SwatchX + m_TextHeight + kSwatchGap;
    m_NamesEnd = m_NameX + m_NameWidth;
    m_GraphX = m_NamesEnd + MeasureText(kGraphSample).x + kColumnGap;
    m_SteerX = m_GraphX + kColumnGap;
    // Room for the header with any range it may say, so that the columns stay where they are
    // as laps are shown and hidden.
    m_PedalsX = m_SteerX + std::max(kSteerColumn, MeasureText(kSteerHeaderSample).x + kColumnGap);
    m_GearX = m_PedalsX + kPedalColumn;
    m_SpeedX = m_GearX + MeasureText("Gear").x + kColumnGap + MeasureText(kSpeedSample).x;

    const int right = m_Dashboard ? m_SpeedX : m_NamesEnd;
    m_MinWidth = m_Dashboard ? m_SpeedX + 4 : m_NamesEnd + 8;
    SetMinSize(wxSize(m_MinWidth, GetLineTop(3)));
    SetVirtualSize(right + 4, GetLineTop(count + (m_ReferenceLine.empty() ? 0 : 1)));
    SetScrollRate(m_LineHeight, m_LineHeight);
    // Made again at the next paint, for the new sizes.
    m_GaugeFrames = wxNullBitmap;
    ++m_Layouts;
    m_CharWidths.clear();
    // The laps may have gone since the row was framed; the refresh below drops the frame.
    if (m_HighlightLine >= count)
        m_HighlightLine = -1;
    UpdateSteerRange();
    InvalidateBestSize();
    Refresh();
}

const cLap* cLegend::MarkedLap()
{
    // The ideal lap has no row: the line below the laps names it.
    return Mgr()->GetReference().GetKind() == REFERENCE_IDEAL ? nullptr : Mgr()->GetReferenceLap();
}

wxString cLegend::ReferenceLine()
{
    if (Mgr()->GetReference().GetKind() != REFERENCE_IDEAL)
        return wxString();
    return "Reference: " + Mgr()->DescribeTimeReference();
}

void cLegend::LapVisibilityChanged(cLap* /*lap*/, bool /*shown*/)
{
    UpdateSteerRange();
    Refresh();
}

void cLegend::UpdateSteerRange()
{
    std::vector<std::pair<cObjRef<cLap>, float>> kept;
    float largest = 0.0f;
    for (int k = 0; k < LapCount(); ++k)
    {
        cLap* lap = Mgr()->GetLap(static_cast<std::size_t>(k));
        auto known = std::find_if(m_LargestSteer.begin(), m_LargestSteer.end(),
                                  [lap](const auto& entry) { return entry.first.Is(lap); });
        const float input =
            known != m_LargestSteer.end() ? known->second : cSteerRange::Largest(*lap);
        kept.emplace_back(cObjRef<cLap>::Of(lap), input);
        if (lap->IsVisible())
            largest = std::max(largest, input);
    }
    // Closed laps are forgotten.
    m_LargestSteer = std::move(kept);
    m_SteerRange = cSteerRange::RoundUp(largest);
}

wxString cLegend::GetSteerHeader() const
{
    return wxString::Format("Steer %s%g%s", wxString::FromUTF8("\u00b1"), m_SteerRange,
                            wxString::FromUTF8("\u00b0"));
}

void cLegend::SetTrackCursorPos(cGraphView* view, float distance, bool /*recentre*/)
{
    wxASSERT((view == 0) || (view->m_PtrChecker.IsValid()));
    wxASSERT(m_Graph == 0);
    const int count = LapCount();
    if (count == 0 || !m_Dashboard)
        return;
    m_CursorDist = distance;
    if (view != nullptr)
        m_Graph = view->GetGraph();
    m_DashboardStale = true;
    wxRect rect = GetDashboardRect();
    rect.SetPosition(CalcScrolledPosition(rect.GetPosition()));
    RefreshRect(rect, true);
    // Painted now, while the graph that asks for its value is known.
    if (m_Graph != nullptr)
    {
        const cGraph::cMouseSnapshot mouse(*m_Graph);
        Update();
        // The graph's values belong to this paint only: the next draws the dashboard without.
        m_DashboardStale = true;
    }
    else
        Update();
    m_Graph = nullptr;
}

void cLegend::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    config->Read(prefix + kSuffixDashboard, &m_Dashboard);
}

void cLegend::WriteSettings(wxConfigBase* config, const wxString& prefix)
{
    config->Write(prefix + kSuffixDashboard, m_Dashboard);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void cLegend::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    const wxRect box = GetUpdateRegion().GetBox();
    if (box.IsEmpty())
        return;
    // Drawn in memory and put on the screen in one piece: a dashboard of many laps is many small
    // shapes and texts, far cheaper to draw there than one by one on the screen.
    if (!m_Picture.IsOk() || GetPictureKey() != m_PictureKey)
        DrawPicture();
    else if (m_DashboardStale)
        DrawPictureDashboard();
    if (m_Picture.IsOk())
    {
        wxMemoryDC picture(m_Picture);
        dc.Blit(box.GetPosition(), box.GetSize(), &picture, box.GetPosition());
    }
    // On the screen's own pixels, like the frames drawn and erased as the mouse moves.
    if (m_HighlightLine >= 0)
    {
        PrepareDC(dc);
        dc.SetPen(GetLegendPen());
        DrawHighlight(dc, m_HighlightLine);
    }
}

cLegend::sPictureKey cLegend::GetPictureKey() const
{
    const wxSize client = GetClientSize();
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    sPictureKey key;
    key.m_Looks = {static_cast<double>(client.x), static_cast<double>(client.y),
                   static_cast<double>(origin.x), static_cast<double>(origin.y),
                   static_cast<double>(m_Layouts), m_Dashboard ? 1.0 : 0.0,
                   static_cast<double>(m_SteerRange)};
    for (std::size_t k = 0; k < Mgr()->GetLapCount(); ++k)
    {
        const cLap* lap = Mgr()->GetLap(k);
        key.m_Read.Add(lap);
        key.m_Looks.push_back(static_cast<double>(lap->GetColour().GetRGB()));
        key.m_Looks.push_back(lap->IsVisible() ? 1.0 : 0.0);
    }
    return key;
}

wxRect cLegend::GetDashboardRect() const
{
    return wxRect(m_NamesEnd, GetLineTop(0), m_SpeedX - m_NamesEnd,
                  GetLineTop(LapCount()) - GetLineTop(0));
}

void cLegend::DrawPicture()
{
    m_PictureKey = GetPictureKey();
    m_DashboardStale = false;
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!m_Picture.IsOk() || m_Picture.GetSize() != size)
        m_Picture.Create(size);
    wxMemoryDC memory(m_Picture);
    memory.SetBackground(wxBrush(GetBackgroundColour()));
    memory.Clear();
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    memory.SetDeviceOrigin(-origin.x, -origin.y);
    DrawContent(memory, wxRect(origin, size));
}

void cLegend::DrawPictureDashboard()
{
    m_DashboardStale = false;
    // Right of the names, which stay as they are.
    wxRect rect = GetDashboardRect();
    rect.SetLeft(rect.GetLeft() + 1);
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    rect.Intersect(wxRect(origin, GetClientSize()));
    if (!m_Dashboard || rect.IsEmpty() || !m_Picture.IsOk())
        return;
    wxMemoryDC memory(m_Picture);
    memory.SetDeviceOrigin(-origin.x, -origin.y);
    memory.SetPen(*wxTRANSPARENT_PEN);
    memory.SetBrush(wxBrush(GetBackgroundColour()));
    memory.DrawRectangle(rect);
    DrawContent(memory, rect);
}

void cLegend::Draw(wxDC& dc)
{
    const wxSize size = dc.GetSize();
    const wxSize virtualSize = GetVirtualSize();
    DrawContent(dc, wxRect(0, 0, std::max(size.x, virtualSize.x), std::max(size.y, virtualSize.y)));
    if (m_HighlightLine >= 0)
    {
        dc.SetPen(GetLegendPen());
        DrawHighlight(dc, m_HighlightLine);
    }
}

void cLegend::DrawContent(wxDC& dc, const wxRect& area)
{
    const int count = LapCount();
    if (count == 0)
        return;
    dc.SetFont(*wxNORMAL_FONT);
    const bool names = area.GetLeft() <= m_NamesEnd;
    const bool dashboard = m_Dashboard && area.GetRight() >= m_NamesEnd;
    const auto inRows = [&area, this](int first, int last)
    { return GetLineTop(last + 1) > area.GetTop() && GetLineTop(first) <= area.GetBottom(); };

    if (inRows(-1, -1))
    {
        const int header = GetLineTop(-1);
        dc.DrawText("File", m_SwatchX, header);
        if (m_Dashboard)
        {
            DrawTextRightAligned(dc, "Graph", m_GraphX, header);
            dc.DrawText(GetSteerHeader(), m_SteerX, header);
            dc.DrawText("Pedals", m_PedalsX, header);
            dc.DrawText("Gear", m_GearX, header);
            DrawTextRightAligned(dc, "Speed", m_SpeedX, header);
        }
        dc.SetPen(GetLegendPen());
        const int rule = GetLineTop(0) - kRowGap;
        dc.DrawLine(area.GetLeft(), rule, area.GetRight() + 1, rule);
    }

    if (names && !m_ReferenceLine.empty() && inRows(count, count))
    {
        const wxColour text = dc.GetTextForeground();
        dc.SetTextForeground(kReferenceMarkColour);
        dc.DrawText(wxControl::Ellipsize(m_ReferenceLine, dc, wxELLIPSIZE_END,
                                         m_NamesEnd - m_SwatchX, wxELLIPSIZE_FLAGS_NONE),
                    m_SwatchX, GetLineTop(count));
        dc.SetTextForeground(text);
    }
    const cLap* reference = MarkedLap();
    for (int k = 0; k < count; ++k)
    {
        if (!inRows(k, k))
            continue;
        cLap* lap = Mgr()->GetLap(static_cast<std::size_t>(k));
        const int y = GetLineTop(k);
        if (names)
        {
            const wxColour colour = lap->GetColour();
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(lap->IsVisible() ? wxBrush(colour, wxBRUSHSTYLE_SOLID)
                                         : *wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(m_SwatchX, y, m_TextHeight, m_TextHeight);
            const bool isReference = lap == reference;
            const int mark = isReference ? dc.GetTextExtent(kReferenceMark).x : 0;
            // An ampersand in a name is a character, not a mnemonic.
            const wxString name = wxControl::Ellipsize(lap->GetName(), dc, wxELLIPSIZE_MIDDLE,
                                                       m_NameWidth - mark, wxELLIPSIZE_FLAGS_NONE);
            dc.DrawText(name, m_NameX, y);
            if (isReference)
            {
                const wxColour text = dc.GetTextForeground();
                dc.SetTextForeground(kReferenceMarkColour);
                dc.DrawText(kReferenceMark, m_NameX + dc.GetTextExtent(name).x, y);
                dc.SetTextForeground(text);
            }
        }
        if (dashboard && m_CursorDist >= 0.0f && lap->IsVisible())
            DrawDashboard(dc, lap, y);
    }
}

void cLegend::DrawDashboard(wxDC& dc, cLap* lap, int y)
{
    const float d = m_CursorDist;
    const auto value = [lap, d](int type) { return lap->GetValueAt(d, type, WHEELTYPE_FL); };
    if (m_Graph != nullptr)
        DrawRightAligned(dc, m_Graph->GetValueText(lap), m_GraphX, y);
    // The gauges' frames are the same in every row: drawn once, copied under each row's values.
    dc.DrawBitmap(GetGaugeFrames(), m_SteerX, y);
    // Steering to the right shows right of the middle.
    SteerGauge(dc, y).FillCentre(m_SteerRange, -value(LOGTYPE_STEER), *wxBLUE);
    ThrottleGauge(dc, y).FillBar(kPedalRange, PedalValue(value(LOGTYPE_THROTTLE)), *wxGREEN);
    BrakeGauge(dc, y).FillBar(kPedalRange, PedalValue(value(LOGTYPE_BRAKE)), *wxRED);
    dc.DrawText(FormatGear(value(LOGTYPE_GEAR)), m_GearX, y);
    DrawRightAligned(dc, wxString::Format("%.1f", value(LOGTYPE_SPEED)), m_SpeedX, y);
}

cGauge cLegend::SteerGauge(wxDC& dc, int y) const
{
    return cGauge(dc, wxPoint(m_SteerX, y), wxSize(kSteerWidth, m_TextHeight));
}

// The two pedal gauges share one pixel row.
cGauge cLegend::ThrottleGauge(wxDC& dc, int y) const
{
    return cGauge(dc, wxPoint(m_PedalsX, y), wxSize(kPedalWidth, m_TextHeight / 2 + 1));
}

cGauge cLegend::BrakeGauge(wxDC& dc, int y) const
{
    const int height = m_TextHeight / 2 + 1;
    return cGauge(dc, wxPoint(m_PedalsX, y + height - 1), wxSize(kPedalWidth, height));
}

const wxBitmap& cLegend::GetGaugeFrames()
{
    if (!m_GaugeFrames.IsOk())
    {
        m_GaugeFrames.Create(m_GearX - m_SteerX, m_TextHeight);
        wxMemoryDC dc(m_GaugeFrames);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        dc.SetDeviceOrigin(-m_SteerX, 0);
        SteerGauge(dc, 0).DrawFrame(2);
        ThrottleGauge(dc, 0).DrawFrame(kPedalSteps);
        BrakeGauge(dc, 0).DrawFrame(kPedalSteps);
    }
    return m_GaugeFrames;
}

void cLegend::DrawRightAligned(wxDC& dc, const wxString& text, int x, int y)
{
    // The dashboard's texts are numbers: their width is the sum of their characters', measured
    // once, rather than a fresh measurement of every text on every cursor move.
    int width = 0;
    for (const wxUniChar c : text)
    {
        auto known = m_CharWidths.find(c.GetValue());
        if (known == m_CharWidths.end())
            known = m_CharWidths.emplace(c.GetValue(), dc.GetTextExtent(wxString(c)).x).first;
        width += known->second;
    }
    dc.DrawText(text, x - width, y);
}

wxString cLegend::FormatGear(float gear)
{
    // Limited before it becomes an int; no gearbox comes near.
    const int g = std::isnan(gear) ? 0 : static_cast<int>(std::clamp(gear, -1000.0f, 1000.0f));
    switch (g)
    {
    case -1:
        return "r";
    case 0:
        return "n";
    case 1:
        return "1st";
    case 2:
        return "2nd";
    case 3:
        return "3rd";
    default:
        return wxString::Format("%dth", g);
    }
}

void cLegend::DrawHighlight(wxDC& dc, int line) const
{
    const cAntialiasOff crisp(dc);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRoundedRectangle(m_SwatchX - 4, GetLineTop(line) - 4, m_NamesEnd - m_SwatchX + 8,
                            m_LineHeight, kHighlightRadius);
}

void cLegend::SetHighlight(int line)
{
    wxASSERT((line == -1) || ((size_t)line < (cMgr::GetMgr())->GetLapCount()));
    if (line == m_HighlightLine)
        return;
    wxClientDC dc(this);
    PrepareDC(dc);
    if (m_HighlightLine >= 0)
    {
        dc.SetPen(*wxWHITE_PEN);
        DrawHighlight(dc, m_HighlightLine);
    }
    m_HighlightLine = line;
    if (line >= 0)
    {
        dc.SetPen(GetLegendPen());
        DrawHighlight(dc, line);
    }
    UpdateToolTip();
}

void cLegend::UpdateToolTip()
{
    wxString tip;
    if (m_HighlightLine >= 0)
    {
        const wxString name = Mgr()->GetLap(static_cast<std::size_t>(m_HighlightLine))->GetName();
        if (MeasureText(name).x > m_NameWidth)
            tip = name;
    }
    if (tip.empty())
        UnsetToolTip();
    else if (tip != GetToolTipText())
        SetToolTip(tip);
}

// ---------------------------------------------------------------------------------------------
// Mouse and menu

int cLegend::GetLineAt(const wxPoint& pos) const
{
    // Unscrolled, so that a legend scrolled sideways still finds its names.
    const wxPoint p = CalcUnscrolledPosition(pos);
    if (p.x < 4 || p.x > m_TextHeight + m_NameWidth + 8)
        return -1;
    const int line = (p.y - kTop) / m_LineHeight - 1;
    return line < 0 || line >= LapCount() ? -1 : line;
}

cLap* cLegend::GetMenuLap() const
{
    return m_MenuLine >= 0 && m_MenuLine < LapCount()
               ? Mgr()->GetLap(static_cast<std::size_t>(m_MenuLine))
               : nullptr;
}

void cLegend::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    const int line = GetLineAt(event.GetPosition());
    if (line < 0)
        return;
    cLap* lap = Mgr()->GetLap(static_cast<std::size_t>(line));
    PostShowLap(lap, !lap->IsVisible());
}

void cLegend::PrepareMenu(int line)
{
    m_MenuLine = line;
    const int count = LapCount();
    const cLap* lap = GetMenuLap();
    // A name is the user's file name: an ampersand in it is a character, not a shortcut.
    m_Menu.SetLabel(ID_CLOSE, wxString::Format("Close \"%s\"", lap != nullptr
                                                                   ? wxControl::EscapeMnemonics(
                                                                         ElidedName(lap->GetName()))
                                                                   : wxString()));
    m_Menu.SetLabel(ID_SHOW, lap != nullptr && lap->IsVisible() ? "Hide" : "Show");
    m_Menu.Enable(ID_CLOSE, lap != nullptr);
    m_Menu.Enable(ID_SHOW, lap != nullptr);
    m_Menu.Enable(ID_CLOSEOTHERS, lap != nullptr && count > 1);
    m_Menu.Enable(ID_HIDEOTHERS, lap != nullptr && count > 1);
    m_Menu.Enable(ID_SHOWALL, count > 0);
    m_Menu.Check(ID_DASHBOARD, m_Dashboard);
    m_Reference.Fill(*m_ReferenceItems);
    m_ReferenceEntry->Enable(count > 0);
}

void cLegend::OnRightDown(wxMouseEvent& event)
{
    PrepareMenu(GetLineAt(event.GetPosition()));
    PopupMenu(&m_Menu);
}

void cLegend::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    SetHighlight(GetLineAt(event.GetPosition()));
}

void cLegend::OnLeave(wxMouseEvent& event)
{
    event.Skip();
    SetHighlight(-1);
}

void cLegend::OnMouseWheel(wxMouseEvent& event)
{
    const int row = GetViewStart().y + (event.GetWheelRotation() < 1 ? 1 : -1);
    if (row >= 0)
        Scroll(-1, row);
}

void cLegend::OnMenu(wxCommandEvent& event)
{
    if (m_Reference.Command(event.GetId()))
        return;
    cLap* menuLap = GetMenuLap();
    const int count = LapCount();
    const auto lapAt = [](int k) { return Mgr()->GetLap(static_cast<std::size_t>(k)); };
    switch (event.GetId())
    {
    case ID_SHOW:
        if (menuLap != nullptr)
            PostShowLap(menuLap, !menuLap->IsVisible());
        break;
    case ID_CLOSE:
        if (menuLap != nullptr)
            PostDeleteLap(menuLap);
        break;
    case ID_SHOWALL:
        PostShowLap(nullptr, true);
        break;
    case ID_HIDEOTHERS:
        if (menuLap != nullptr)
            for (int k = 0; k < count; ++k)
                PostShowLap(lapAt(k), lapAt(k) == menuLap);
        break;
    case ID_CLOSEOTHERS:
        if (menuLap != nullptr)
            for (int k = count - 1; k >= 0; --k)
                if (lapAt(k) != menuLap)
                    PostDeleteLap(lapAt(k));
        break;
    case ID_DASHBOARD:
        m_Dashboard = !m_Dashboard;
        UpdatePane();
        PostUpdateLayout();
        break;
    default:
        wxFAIL;
        break;
    }
}
