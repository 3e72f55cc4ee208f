#pragma once

#include "math/cmathlibrary.h"

#include <wx/dialog.h>

class wxConfigBase;
class wxListCtrl;
class wxStaticText;

// Options > Math channels: the user's library of math channels, to add to, edit, delete from,
// export to a text file and import from one. Works on a copy; the caller takes it on OK.
class cMathChannelsDlg : public wxDialog
{
public:
    cMathChannelsDlg(wxWindow* parent, const cMathLibrary& library);

    const cMathLibrary& GetLibrary() const { return m_Library; }
    // The line under the list that says which lap ref() reads: the window's reference, named.
    wxString GetRefHelp() const;

    // Adds the channels of a library file. Returns the one message for what was skipped (each
    // line that did not parse, and why), or for a file that could not be read; empty when every
    // line was taken.
    wxString ImportFile(const wxString& path);
    // Writes the library as a text file; throws cException with the user's message.
    void ExportFile(const wxString& path) const;

    // The library the settings hold; an empty one when they hold none.
    static cMathLibrary ReadLibrary(const wxConfigBase* config);
    static void WriteLibrary(wxConfigBase* config, const cMathLibrary& library);
    // Shows the dialog over parent for the library in the settings, and keeps what it gives on OK.
    // Whether the library changed.
    static bool EditSettings(wxWindow* parent, wxConfigBase* config);

    // A library file is refused beyond this size: it is a text of a few lines.
    static constexpr wxFileOffset kMaxFileBytes = 1024 * 1024;

private:
    void Fill();
    long GetSelected() const;
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnExport();
    void OnImport();
    void UpdateButtons();

    cMathLibrary m_Library;
    wxListCtrl* m_List;
    wxStaticText* m_RefHelp;
};
