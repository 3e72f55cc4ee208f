#pragma once

#include "ui/cpane.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <functional>

class wxBoxSizer;
class wxButton;
class wxKeyEvent;
class wxMenu;
class wxMenuItem;

// The presets: named views, each a docking layout (perspective) and a graphs layout, with one
// button per preset on the presets tool bar and one item per preset in the Presets menu. The
// built-in presets come first, made at every start and never stored: entry 0 is "Default", the
// first view, on the digit key 0; then "Driving", the graphs a racer reads first, without a key
// and apart from the user's presets in the menu. A button applies its preset through the main
// frame, which hands the event back here.
class cPresets : public cPane
{
public:
    // The main window's view, which the presets store and show.
    struct sView
    {
        std::function<wxString()> m_Perspective;
        std::function<wxString()> m_GraphsLayout;
        std::function<void(const wxString& perspective, const wxString& graphsLayout)> m_Show;
        // The presets changed: the bar has grown or shrunk and the window lays itself out again.
        std::function<void()> m_Changed;
    };

    cPresets(wxWindow* parent, sView view);

    // The most presets there are, the built-in ones included.
    static constexpr int kMaxPresets = 100;
    static constexpr const char* kDefaultName = "Default";
    static constexpr const char* kDrivingName = "Driving";

    // The graphs of "Driving", stacked: the time difference to the reference lap, speed,
    // throttle, brake, steering and gear, sharing the distance scale under the last one.
    static wxString DrivingLayout();

    // Returns the new preset's number: one more than the last one given in this run, or -1 past
    // 9 or when it is to have none. The caller keeps within kMaxPresets.
    int Add(const wxString& name, const wxString& perspective, const wxString& graphsLayout,
            bool numbered = true);
    // A preset made at every start, before any other: never stored, never offered for deletion.
    int AddBuiltIn(const wxString& name, const wxString& perspective,
                   const wxString& graphsLayout, bool numbered);
    int GetBuiltInCount() const { return m_BuiltIns; }
    // Name, number and button stay; the view stored changes.
    void Set(int index, const wxString& perspective, const wxString& graphsLayout);
    void Remove(int index);

    int GetCount() const { return static_cast<int>(m_Names.GetCount()); }
    bool IsFull() const { return GetCount() >= kMaxPresets; }
    // Out of range: an empty text, or -1 for the number.
    wxString GetName(int index) const;
    int GetNumber(int index) const;
    wxString GetPerspective(int index) const;
    wxString GetLayout(int index) const;
    // The index of the preset of exactly that name, or -1.
    int FindPreset(const wxString& name) const;
    // The index of the preset with that number, or -1.
    int FindNumber(int number) const;

    // The preset's text on its button and in the Presets menu, where "&" would otherwise mark a
    // shortcut and a tab start the accelerator.
    static wxString MakeLabel(const wxString& name);

    // "Save view as preset...": asks for a name and keeps the view given under it, replacing a
    // preset of that name when the user agrees. True when a preset was added or changed.
    bool SaveView(const wxString& perspective, const wxString& graphsLayout);
    // "Delete preset...": offers every preset but the built-in ones. True when one was removed.
    bool DeleteChosen();

    // The menu whose preset items (ID_PRESET_FIRST on) BuildMenu keeps, one per preset.
    void SetMenu(wxMenu* menu) { m_Menu = menu; }
    void BuildMenu();
    // Shows the preset's view.
    void Apply(int index);
    // The menu's commands on the view shown now: saving it as a preset, deleting one.
    void SaveCurrentView();
    void DeleteOne();
    // The digit keys apply the numbered presets. True when the key applied one.
    bool ApplyByKey(const wxKeyEvent& event);
    // A preset event, which the main frame routes here: the list changed, or a button asks for
    // its preset.
    void OnPresetEvent(wxCommandEvent& event);

    // Presets stored by an earlier run come after the built-in ones and are numbered afresh; one
    // of a built-in preset's name is left out.
    void ReadSettings(wxConfigBase* config, const wxString& prefix) override;
    void WriteSettings(wxConfigBase* config, const wxString& prefix) override;

private:
    bool IsIndex(int index) const { return index >= 0 && index < GetCount(); }
    void Relayout();
    // The preset whose button has that id, or -1.
    int FindButton(int id) const;
    void OnButton(wxCommandEvent& event);

    // Kept with every "|", "=" and ";" escaped by a preceding "\".
    wxArrayString m_Names;
    // 0 to 9, or -1 for none.
    wxArrayInt m_Numbers;
    wxArrayString m_Perspectives;
    wxArrayString m_GraphsLayouts;
    // One button per preset, in the same order.
    wxBoxSizer* m_Sizer;
    sView m_View;
    // Null until the frame hands over its Presets menu.
    wxMenu* m_Menu = nullptr;
    // The last number given in this run: numbers freed by a deletion are not given again.
    int m_LastNumber = -1;
    int m_BuiltIns = 0;
    // Between the built-in presets and the user's in the menu; null while there is none.
    wxMenuItem* m_MenuSeparator = nullptr;
};
