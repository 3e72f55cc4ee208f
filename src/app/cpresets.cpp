#include "cpresets.h"

#include "graphs/cgraph.h"
#include "lapdata/ccarstate.h"
#include "ui/event.h"
#include "ui/menuids.h"
#include "ui/settingskeys.h"
#include "util/global.h"

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/textentry.h>

#include <iterator>

namespace
{
const wxString kEscaped = "|=;";
constexpr int kBorder = 4;
constexpr int kLastNumber = 9;
const char* const kSaveCaption = "Save view as preset";

wxString PresetKey(const wxString& prefix, int n, const char* suffix)
{
    return wxString::Format(kSuffixPreset, prefix, n) + suffix;
}
} // namespace

cPresets::cPresets(wxWindow* parent, sView view) : cPane(parent), m_View(std::move(view))
{
    m_Sizer = new wxBoxSizer(wxHORIZONTAL);
    // The bar is as high as a button, with a little room above and below.
    auto* dummy = new wxButton(this, wxID_ANY, "Dummy", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
    SetMinSize(wxSize(100, dummy->GetSize().y + 2 * kBorder));
    dummy->Destroy();
    SetSizer(m_Sizer);
    // A button's command event climbs to its parent, so one handler bound here serves every button
    // added later.
    Bind(wxEVT_BUTTON, &cPresets::OnButton, this);
}

wxString cPresets::DrivingLayout()
{
    // Equal shares of the height, the last a little more for the ruler under it: a view's tool
    // bar takes the same room whatever its share, and a smaller share would leave the pedals
    // and the gear too little to read.
    const struct
    {
        int log;
        int size;
        bool difference;
    } graphs[] = {{LOGTYPE_TIME, 10000, true},     {LOGTYPE_SPEED, 10000, false},
                  {LOGTYPE_THROTTLE, 10000, false}, {LOGTYPE_BRAKE, 10000, false},
                  {LOGTYPE_STEER, 10000, false},    {LOGTYPE_GEAR, 12000, false}};
    wxString layout = "format2|";
    for (const auto& graph : graphs)
    {
        // The difference is taken from the window's reference lap, whichever it is when laps
        // come. The graphs share one distance scale, under the last: six rulers would take the
        // room of a graph at 1280 by 800.
        layout << wxString::Format("type=%d;size=%d;data=%s;wheel=%s;delta=%s;", GRAPHTYPE_Y,
                                   graph.size, cCarState::GetLogCode(graph.log),
                                   cCarState::GetWheelCode(WHEELTYPE_FL),
                                   graph.difference ? "ref" : "-1");
        layout << (&graph == &graphs[std::size(graphs) - 1] ? "|" : "xruler=0;|");
    }
    return layout;
}

int cPresets::Add(const wxString& name, const wxString& perspective, const wxString& graphsLayout,
                  bool numbered)
{
    wxASSERT(!name.IsEmpty());
    const int number = numbered && m_LastNumber < kLastNumber ? ++m_LastNumber : -1;
    m_Names.Add(EscapeChars(name, kEscaped));
    m_Numbers.Add(number);
    m_Perspectives.Add(perspective);
    m_GraphsLayouts.Add(graphsLayout);

    const wxString label =
        number >= 0 ? wxString::Format("%d%c%s", number, ':', MakeLabel(name)) : MakeLabel(name);
    auto* button = new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT, wxDefaultValidator, "button");
    m_Sizer->Add(button, 0, wxTOP | wxBOTTOM | wxLEFT, kBorder);
    Relayout();
    return number;
}

int cPresets::AddBuiltIn(const wxString& name, const wxString& perspective,
                         const wxString& graphsLayout, bool numbered)
{
    wxASSERT(m_BuiltIns == GetCount());
    ++m_BuiltIns;
    return Add(name, perspective, graphsLayout, numbered);
}

void cPresets::Set(int index, const wxString& perspective, const wxString& graphsLayout)
{
    wxASSERT(IsIndex(index));
    if (!IsIndex(index))
        return;
    m_Perspectives[index] = perspective;
    m_GraphsLayouts[index] = graphsLayout;
}

void cPresets::Remove(int index)
{
    wxASSERT(IsIndex(index));
    if (!IsIndex(index))
        return;
    // Buttons are added in step with the arrays, so the same index finds this one in the sizer
    // until it is detached. Removing index 2 of 5 moves 3 and 4 down to 2 and 3 everywhere; their
    // numbers move with them unchanged.
    m_Names.RemoveAt(index);
    m_Numbers.RemoveAt(index);
    m_Perspectives.RemoveAt(index);
    m_GraphsLayouts.RemoveAt(index);
    wxSizerItem* item = m_Sizer->GetItem(static_cast<std::size_t>(index));
    wxASSERT(item != 0);
    wxWindow* button = item != nullptr ? item->GetWindow() : nullptr;
    wxASSERT(button != 0);
    if (button != nullptr)
    {
        m_Sizer->Detach(button);
        button->Destroy();
    }
    Relayout();
}

wxString cPresets::GetName(int index) const
{
    wxASSERT(IsIndex(index));
    return IsIndex(index) ? UnescapeChars(m_Names[index], kEscaped) : wxString();
}

int cPresets::GetNumber(int index) const
{
    wxASSERT(IsIndex(index));
    return IsIndex(index) ? m_Numbers[index] : -1;
}

wxString cPresets::GetPerspective(int index) const
{
    wxASSERT(IsIndex(index));
    return IsIndex(index) ? m_Perspectives[index] : wxString();
}

wxString cPresets::GetLayout(int index) const
{
    wxASSERT(IsIndex(index));
    return IsIndex(index) ? m_GraphsLayouts[index] : wxString();
}

int cPresets::FindPreset(const wxString& name) const
{
    // The comparison minds letter case, so "Wet" and "wet" are two presets.
    return m_Names.Index(EscapeChars(name, kEscaped), true);
}

int cPresets::FindNumber(int number) const
{
    // Presets past the tenth added all carry -1, so looking up a negative number would hit the
    // first of them.
    return number >= 0 ? m_Numbers.Index(number) : -1;
}

wxString cPresets::MakeLabel(const wxString& name)
{
    wxString label = name;
    label.Replace("&", "&&");
    for (const char blank : {'\t', '\n', '\r'})
        label.Replace(wxString(blank), " ");
    return label;
}

bool cPresets::SaveView(const wxString& perspective, const wxString& graphsLayout)
{
    wxWindow* parent = wxGetTopLevelParent(this);
    wxTextEntryDialog ask(parent, "Name for new preset", kSaveCaption, wxEmptyString,
                          wxOK | wxCANCEL | wxCENTRE);
    if (ask.ShowModal() != wxID_OK)
        return false;
    // Surrounding blanks go before the lookup, so that " Wet " overwrites "Wet" instead of
    // standing beside it, and a name of blanks alone saves nothing.
    const wxString name = ask.GetValue().Trim(true).Trim(false);
    if (name.empty())
        return false;
    // Looked up before the test for a full list: replacing a preset needs no room, so it works
    // with 100 presets as well.
    const int existing = FindPreset(name);
    if (existing >= 0)
    {
        if (wxMessageBox("Overwrite existing preset?", "Preset already exists", wxOK | wxCANCEL,
                         parent) != wxOK)
            return false;
        Set(existing, perspective, graphsLayout);
        return true;
    }
    if (IsFull())
    {
        wxMessageBox(wxString::Format("There are %d presets already, the most Trackscope keeps. "
                                      "Delete one before saving another.",
                                      kMaxPresets),
                     kSaveCaption, wxOK | wxICON_INFORMATION, parent);
        return false;
    }
    Add(name, perspective, graphsLayout);
    return true;
}

bool cPresets::DeleteChosen()
{
    if (GetCount() <= m_BuiltIns)
        return false;
    wxArrayString names;
    for (int i = m_BuiltIns; i < GetCount(); ++i)
        names.Add(GetName(i));
    wxSingleChoiceDialog choose(wxGetTopLevelParent(this), "Select preset to delete",
                                "Delete preset", names);
    if (choose.ShowModal() != wxID_OK)
        return false;
    const int index = choose.GetSelection() + m_BuiltIns;
    // Never a built-in preset, which the dialog does not offer.
    if (index < m_BuiltIns || !IsIndex(index))
        return false;
    Remove(index);
    return true;
}

void cPresets::BuildMenu()
{
    wxASSERT(m_Menu != nullptr);
    if (m_Menu == nullptr)
        return;
    for (int id = ID_PRESET_FIRST; id <= ID_PRESET_LAST; ++id)
        if (m_Menu->FindItem(id) != nullptr)
            m_Menu->Destroy(id);
    if (m_MenuSeparator != nullptr)
        m_Menu->Destroy(m_MenuSeparator);
    m_MenuSeparator = nullptr;
    for (int j = 0; j < GetCount(); ++j)
    {
        // The user's presets below the built-in ones, apart.
        if (j == m_BuiltIns && j > 0)
            m_MenuSeparator = m_Menu->AppendSeparator();
        // The number, when there is one, makes its digit key the item's accelerator.
        wxString label = MakeLabel(GetName(j));
        if (const int number = GetNumber(j); number >= 0)
            label << wxString::Format("\t%d", number);
        m_Menu->Append(ID_PRESET_FIRST + j, label);
    }
}

void cPresets::Apply(int index)
{
    wxASSERT(IsIndex(index));
    if (IsIndex(index))
        m_View.m_Show(GetPerspective(index), GetLayout(index));
}

void cPresets::SaveCurrentView()
{
    // Both layouts are taken as arguments, before the name dialog opens, so the preset holds the
    // view as it was when the command came.
    if (!SaveView(m_View.m_Perspective(), m_View.m_GraphsLayout()))
        return;
    BuildMenu();
    // The bar grows by a button.
    m_View.m_Changed();
}

void cPresets::DeleteOne()
{
    wxASSERT(GetCount() > 0);
    if (!DeleteChosen())
        return;
    BuildMenu();
    m_View.m_Changed();
}

bool cPresets::ApplyByKey(const wxKeyEvent& event)
{
    // The toolkit hands a printable key without a modifier to the window with the focus and never
    // to the menu's accelerators, so the frame passes every key here first; a field the user
    // types into keeps its digits.
    const int code = event.GetKeyCode();
    int digit = -1;
    if (code >= '0' && code <= '9')
        digit = code - '0';
    else if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)
        digit = code - WXK_NUMPAD0;
    const auto* entry = dynamic_cast<const wxTextEntry*>(wxWindow::FindFocus());
    // A key that is no digit leaves -1 here, and a digit whose preset was deleted finds none; both
    // end in false.
    const int index = FindNumber(digit);
    if (event.GetModifiers() != wxMOD_NONE || index < 0 ||
        (entry != nullptr && entry->IsEditable()))
        return false;
    Apply(index);
    return true;
}

void cPresets::OnPresetEvent(wxCommandEvent& event)
{
    int action = 0;
    wxString name;
    GetPreset(event, action, name);
    if (action == 0)
    {
        BuildMenu();
        return;
    }
    if (action != 1)
    {
        wxFAIL;
        return;
    }
    // The event carries a name and not an index, so if the list has changed since the press, a
    // deleted preset is not found, rather than its neighbour being applied.
    const int index = FindPreset(name);
    wxASSERT(index != (-1));
    if (index >= 0)
        Apply(index);
}

void cPresets::ReadSettings(wxConfigBase* config, const wxString& prefix)
{
    wxString name;
    wxString panes;
    wxString graphs;
    // Slots are read from 0 until one of the three entries is missing, so a gap ends the list. A
    // skipped slot still counts n on, while Add numbers only what it takes: if slot 0 has an empty
    // name, slot 1 comes directly after "Default".
    for (int n = 0; !IsFull() && config->Read(PresetKey(prefix, n, kSuffixPresetName), &name) &&
                    config->Read(PresetKey(prefix, n, kSuffixPresetPanes), &panes) &&
                    config->Read(PresetKey(prefix, n, kSuffixPresetGraphs), &graphs);
         ++n)
        // A file edited by hand may repeat a name or leave one empty: a button that applied
        // another preset, or one without a label, would be no use.
        if (!name.empty() && FindPreset(name) < 0)
            Add(name, panes, graphs);
}

void cPresets::WriteSettings(wxConfigBase* config, const wxString& prefix)
{
    config->DeleteGroup(prefix);
    for (int i = m_BuiltIns; i < GetCount(); ++i)
    {
        const int n = i - m_BuiltIns;
        config->Write(PresetKey(prefix, n, kSuffixPresetName), GetName(i));
        config->Write(PresetKey(prefix, n, kSuffixPresetPanes), GetPerspective(i));
        config->Write(PresetKey(prefix, n, kSuffixPresetGraphs), GetLayout(i));
    }
}

void cPresets::Relayout()
{
    m_Sizer->Layout();
    Refresh();
}

int cPresets::FindButton(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        const wxSizerItem* item = m_Sizer->GetItem(static_cast<std::size_t>(i));
        if (item != nullptr && item->GetWindow() != nullptr && item->GetWindow()->GetId() == id)
            return i;
    }
    return -1;
}

void cPresets::OnButton(wxCommandEvent& event)
{
    // By the button's place and not its label, which may be cut short or carry a number.
    const int index = FindButton(event.GetId());
    const wxWindow* button =
        index >= 0 ? m_Sizer->GetItem(static_cast<std::size_t>(index))->GetWindow() : nullptr;
    wxASSERT(button != 0);
    if (button != nullptr)
        PostPreset(1, GetName(index));
}
