#pragma once

#include "math/cmathlibrary.h"

#include <wx/dialog.h>

#include <optional>

class wxConfigBase;
class wxListCtrl;
class wxStaticText;

// Options > Math channels: the user's library of math channels, to add to, edit, delete from,
// export to a text file and import from one. Works on a copy; the caller takes it on OK. A
// channel that does not compile is listed with its problem. Below the list the dialog says how
// many channels there are of how many a library holds, and what they cost in memory.
class cMathChannelsDlg : public wxDialog
{
public:
    // loadedSamples: the samples of all laps loaded, each of which holds a value of every channel.
    cMathChannelsDlg(wxWindow* parent, const cMathLibrary& library, std::size_t loadedSamples = 0);

    const cMathLibrary& GetLibrary() const { return m_Library; }
    // The line under the list that says which lap ref() reads: the window's reference, named.
    wxString GetRefHelp() const;

    // Adds the channels of a library file, a regular file of UTF-8 text. Returns the one message
    // for what was skipped (each line that did not parse or is not UTF-8, and why), or for a file
    // that could not be read; empty when every line was taken.
    wxString ImportFile(const wxString& path);
    // Writes the library as a text file; throws cException with the user's message.
    void ExportFile(const wxString& path) const;

    // The library the settings hold, every definition kept, also of a channel that does not
    // compile; an empty one when they hold none. What the user should hear of into notes.
    static cMathLibrary ReadLibrary(const wxConfigBase* config, wxArrayString& notes);
    static void WriteLibrary(wxConfigBase* config, const cMathLibrary& library);
    // Shows the dialog over parent for the library, and writes what it gives on OK into the
    // settings; that library when it differs, none otherwise.
    static std::optional<cMathLibrary> EditSettings(wxWindow* parent, wxConfigBase* config,
                                                    const cMathLibrary& library,
                                                    std::size_t loadedSamples);

    // The line below the list: how many channels of how many, and what they cost.
    static wxString DescribeCost(std::size_t channels, std::size_t loadedSamples);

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
    std::size_t m_LoadedSamples;
    wxListCtrl* m_List;
    wxStaticText* m_RefHelp;
    wxStaticText* m_Cost;
};
