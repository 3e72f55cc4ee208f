/*
 * Builds the row of controls above a graph and wraps it over as many lines as the width asks for.
 * m_Sizer serves as the ordered list of items; FlowRow measures them for DoGetBestSize and places
 * them for Layout. m_LayoutWidth ties the two together: InformFirstDirection or OnSize stores the
 * width, and the next best size gives the height for it. Choices are read and set by name, because
 * separators keep an entry's position from being its channel number.
 */
#include "cgraphtools.h"

#include "ui/event.h"
#include "cgraph.h"
#include "cgraphview.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/cmgr.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
const char* const kSeparator = "----------------------------------";

// The channels in the order every channel choice offers them; -1 stands for a separator.
const int kChannelList[] = {LOGTYPE_SPEED,      LOGTYPE_TIME,
                            LOGTYPE_RPM,        LOGTYPE_LONGG,
                            LOGTYPE_LATG,       LOGTYPE_TOTALG,
                            LOGTYPE_SLIPANGLE,  -1,
                            LOGTYPE_STEER,      LOGTYPE_THROTTLE,
                            LOGTYPE_BRAKE,      LOGTYPE_CLUTCH,
                            LOGTYPE_GEAR,       -1,
                            LOGTYPE_CAMBER,     LOGTYPE_WHEELANGLE,
                            LOGTYPE_SUSPTRAVEL, LOGTYPE_VERTSPEED,
                            LOGTYPE_LONGFORCE,  LOGTYPE_LATFORCE,
                            LOGTYPE_TYRELOAD,   LOGTYPE_SLIPRATIO};
} // namespace

// UpdateEnabling is not called here: it ends in EnableControls, which is pure virtual until the
// derived constructor runs. Each derived constructor calls it once its own controls exist.
cGraphTools::cGraphTools(wxWindow* view, cGraph* graph)
    : wxWindow(view, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel"),
      m_View(view), m_Graph(graph)
{
    SetBackgroundColour(view->GetBackgroundColour());
    m_FitButton = new wxButton(this, ID_FIT, "Fit", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                               wxDefaultValidator, "button");
    m_CloseButton = new wxButton(this, ID_CLOSE, "Close", wxDefaultPosition, wxDefaultSize,
                                 wxBU_EXACTFIT, wxDefaultValidator, "button");
    // Fitted exactly, the toolkit draws a label against the button's edges, as if cut off; the
    // buttons keep a margin of two characters.
    for (wxButton* button : {m_FitButton, m_CloseButton})
        button->SetMinSize(button->GetBestSize() + wxSize(2 * button->GetCharWidth(), 0));
    // The row's items in their order; Layout places them, wrapping where the view is too
    // narrow, so that no control reaches past the view into its neighbours.
    m_Sizer = new wxBoxSizer(wxHORIZONTAL);
    // The spacer marks where the tail begins for FlowRow and DoGetBestSize; derived tool bars
    // insert their controls at positions before it.
    m_Sizer->AddStretchSpacer(1);
    m_Sizer->Add(m_FitButton, 0, wxALL, 4);
    m_Sizer->Add(m_CloseButton, 0, wxTOP | wxBOTTOM | wxRIGHT, 4);
    SetSizer(m_Sizer);

    Bind(wxEVT_BUTTON, &cGraphTools::OnClose, this, ID_CLOSE);
    Bind(wxEVT_BUTTON, &cGraphTools::OnFit, this, ID_FIT);
    Bind(wxEVT_SIZE, &cGraphTools::OnSize, this);
}

void cGraphTools::UpdateEnabling()
{
    bool shown = false;
    for (int i = 0; i < m_Graph->GetCurveCount() && !shown; ++i)
        shown = m_Graph->GetCurve(i)->IsShown();
    m_FitButton->Enable(shown);
    EnableControls();
}

void cGraphTools::SetFirstLast(bool first, bool last)
{
    // The only graph stays; its button says so rather than vanish.
    const bool only = first && last;
    m_CloseButton->Enable(!only);
    m_CloseButton->SetToolTip(only ? "The only graph cannot be closed" : "Close this graph");
    Layout();
}

wxChoice* cGraphTools::CreateChannelChoice(int id)
{
    auto* choice = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "choice");
    choice->Set(ChannelNames());
    return choice;
}

// Positions follow kChannelList, not the channel numbers: the first separator is entry 7 and
// LOGTYPE_STEER entry 8. With 22 entries in that list, a first math channel stands at 23, after
// its separator at 22.
wxArrayString cGraphTools::ChannelNames()
{
    const cChannelTable& channels = cMgr::GetMgr()->GetChannels();
    wxArrayString names;
    for (const int type : kChannelList)
        names.Add(type < 0 ? wxString(kSeparator) : channels.GetName(type));
    if (channels.GetCount() > LOGTYPE_MATH)
        names.Add(kSeparator);
    for (int type = LOGTYPE_MATH; type < channels.GetCount(); ++type)
        names.Add(channels.GetName(type));
    return names;
}

wxChoice* cGraphTools::CreateWheelChoice(int id)
{
    auto* choice = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "choice");
    for (int wheel = WHEELTYPE_FL; wheel < WHEELTYPE_LAST; ++wheel)
        choice->Append(cCarState::GetWheelName(wheel));
    return choice;
}

void cGraphTools::SelectChannel(wxChoice* choice, int type)
{
    // The math channels may have changed since the choice was filled.
    const wxArrayString names = ChannelNames();
    if (choice->GetStrings() != names)
        choice->Set(names);
    // Set drops the selection, so this comes after it. Selecting from code sends no wxEVT_CHOICE,
    // so the handlers that end up here are not called again.
    choice->SetStringSelection(cMgr::GetMgr()->GetChannels().GetName(type));
}

void cGraphTools::SelectWheel(wxChoice* choice, int wheel)
{
    choice->SetStringSelection(cCarState::GetWheelName(wheel));
}

int cGraphTools::GetSelectedChannel(const wxChoice* choice)
{
    return cMgr::GetMgr()->GetChannels().FindName(choice->GetStringSelection());
}

int cGraphTools::GetSelectedWheel(const wxChoice* choice)
{
    return cCarState::FindWheelName(choice->GetStringSelection());
}

int cGraphTools::ReadChannel(wxChoice* choice, int current)
{
    const int selected = GetSelectedChannel(choice);
    if (selected >= 0)
        return selected;
    // Puts the control back in step with the graph; returning current lets the caller's comparison
    // find no change and stop.
    SelectChannel(choice, current);
    return current;
}

int cGraphTools::ReadWheel(wxChoice* choice, int current)
{
    const int selected = GetSelectedWheel(choice);
    if (selected >= 0)
        return selected;
    SelectWheel(choice, current);
    return current;
}

// Laps are appended in the manager's order to an unsorted choice, so an entry's position is the
// lap's index, which cGraphToolsH::OnLap relies on.
int cGraphTools::FillLapChoice(wxChoice* choice, const cLap* lap)
{
    const cMgr* mgr = cMgr::GetMgr();
    choice->Clear();
    int index = -1;
    for (std::size_t n = 0; n < mgr->GetLapCount(); ++n)
    {
        const cLap* each = mgr->GetLap(n);
        const int at = choice->Append(each->GetName());
        if (each == lap)
            index = at;
    }
    // A lap that was found is selected; an empty choice gets -1, which selects nothing. Otherwise
    // the first lap is shown while -1 is still returned, so the caller can tell the cases apart.
    if (index >= 0 || choice->IsEmpty())
        choice->SetSelection(index);
    else
        choice->SetSelection(0);
    return index;
}

void cGraphTools::OnClose(wxCommandEvent& /*event*/)
{
    PostCloseView(m_Graph->GetView());
}

void cGraphTools::OnFit(wxCommandEvent& /*event*/)
{
    m_Graph->Fit();
}

// Fills rows from the left, then adds the two buttons as one block. Take a width of 300, controls
// of 120, 100 and 90 and buttons of 110 together: the first row holds 220, the 90 would make 310
// and starts a second row, and the buttons fit there since 90 + 110 is 200. They are placed from x
// = 300 - 110 = 190. With place false nothing moves.
int cGraphTools::FlowRow(int width, bool place) const
{
    // The kind's controls lead; the stretch space starts the tail of "Fit" and "Close", which
    // keep together.
    std::vector<wxSizerItem*> lead;
    std::vector<wxSizerItem*> tail;
    bool inTail = false;
    for (wxSizerItem* item : m_Sizer->GetChildren())
    {
        inTail = inTail || item->IsSpacer();
        if (item->IsShown() && !item->IsSpacer())
            (inTail ? tail : lead).push_back(item);
    }
    struct sRow
    {
        std::vector<wxSizerItem*> items;
        int width = 0;
        int height = 0;
    };
    std::vector<sRow> rows(1);
    const auto add = [](sRow& row, wxSizerItem* item)
    {
        // CalcMin refreshes the item's minimum size and returns it with the border; the placing
        // loop below reads that stored size.
        const wxSize size = item->CalcMin();
        row.items.push_back(item);
        row.width += size.x;
        row.height = std::max(row.height, size.y);
    };
    for (wxSizerItem* item : lead)
    {
        // A row takes at least one item, so a control wider than the width gets a row of its own
        // with no empty row above it. A sum equal to the width still fits.
        if (!rows.back().items.empty() && rows.back().width + item->CalcMin().x > width)
            rows.emplace_back();
        add(rows.back(), item);
    }
    sRow buttons;
    for (wxSizerItem* item : tail)
        add(buttons, item);
    if (!rows.back().items.empty() && rows.back().width + buttons.width > width)
        rows.emplace_back();
    // Taken before the buttons join the row, this is the index of the first of them, 0 when they
    // have a row to themselves.
    const std::size_t leadInLast = rows.back().items.size();
    for (wxSizerItem* item : buttons.items)
        add(rows.back(), item);

    int top = 0;
    for (const sRow& row : rows)
    {
        int x = 0;
        for (std::size_t i = 0; place && i < row.items.size(); ++i)
        {
            wxSizerItem* item = row.items[i];
            // The buttons stand at the right end of the last row.
            if (&row == &rows.back() && i == leadInLast)
                x = std::max(x, width - buttons.width);
            const wxSize size = item->GetMinSizeWithBorder();
            int y = top;
            int height = size.y;
            if (item->GetFlag() & wxEXPAND)
                height = row.height;
            else if (item->GetFlag() & wxALIGN_CENTER_VERTICAL)
                y += (row.height - size.y) / 2;
            else if (item->GetFlag() & wxALIGN_BOTTOM)
                y += row.height - size.y;
            // The box includes the border, which SetDimension takes off itself. A centred item of
            // height 20 in a row of 32 starts 6 below the row's top.
            item->SetDimension(wxPoint(x, y), wxSize(size.x, height));
            x += size.x;
        }
        top += row.height;
    }
    return top;
}

bool cGraphTools::Layout()
{
    FlowRow(GetClientSize().x, true);
    return true;
}

bool cGraphTools::InformFirstDirection(int direction, int size, int /*availableOtherDir*/)
{
    if (direction != wxHORIZONTAL || size <= 0)
        return false;
    if (size != m_LayoutWidth)
    {
        m_LayoutWidth = size;
        // Drops the cached best size; otherwise GetBestSize would go on giving the height for the
        // former width.
        InvalidateBestSize();
    }
    return true;
}

// The buttons stay together, so their widths add up, while the other controls can each have a row:
// controls of 120, 100 and 90 with buttons of 110 give a width of 120.
wxSize cGraphTools::DoGetBestSize() const
{
    int width = 0;
    int buttons = 0;
    bool inTail = false;
    for (wxSizerItem* item : m_Sizer->GetChildren())
    {
        inTail = inTail || item->IsSpacer();
        if (!item->IsShown())
            continue;
        if (inTail)
            buttons += item->CalcMin().x;
        else
            width = std::max(width, item->CalcMin().x);
    }
    // Until the view tells its width, the row is measured as one line.
    const int layoutWidth = m_LayoutWidth > 0 ? m_LayoutWidth : INT_MAX;
    return wxSize(std::max(width, buttons), FlowRow(layoutWidth, false));
}

void cGraphTools::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Every size gets its own layout. A width the view did not tell first may need another
    // height: the view lays itself out again once this event is over.
    const int width = event.GetSize().x;
    Layout();
    if (width > 0 && width != m_LayoutWidth)
    {
        m_LayoutWidth = width;
        InvalidateBestSize();
        // m_LayoutWidth already holds the new width, so a further size event of the same width
        // asks for no layout and the exchange ends.
        if (FlowRow(width, false) != GetClientSize().y)
            CallAfter([this] { m_View->Layout(); });
    }
}
