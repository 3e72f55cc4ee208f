#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

class wxConfigBase;

// The session the user asked to get back at the next start: the docking layout, the graph views
// and the files, in the order their laps came in, each with its lap's colour. Stored only while
// "Restore session" is on; with it off the last session stored stays as it was. The files are
// stored as they always were, one name a key, and the colours beside them: a session of an
// earlier version restores its files with the colours they get, and an earlier version reads a
// session of this one.
class cSession
{
public:
    // withFiles false: a file was named on the command line, and it alone is loaded.
    void Read(wxConfigBase* config, bool withFiles);
    // The list of files replaces the stored one whole, so a shorter list leaves nothing stale.
    void Write(wxConfigBase* config) const;

    // A file after those added, with its lap's colour or none (a file not read yet); a file
    // already in the list stays where it is.
    void AddFile(const wxString& name, const wxColour& colour = wxColour());
    // File n's lap colour; not IsOk() when the session has none for it.
    wxColour GetColour(std::size_t n) const;

    // The folder watched, kept beside the session by whoever watches it: read and written on its
    // own, so that the files and the layout need not be there.
    static wxString ReadWatchFolder(wxConfigBase* config);
    // An empty folder removes the entry.
    static void WriteWatchFolder(wxConfigBase* config, const wxString& folder);

    wxString m_Perspective;
    wxString m_Graphs;
    wxArrayString m_Files;
    // Beside the files, through AddFile.
    std::vector<wxColour> m_Colours;
    // The file of the lap picked as the reference; empty while the reference is another kind.
    wxString m_Reference{};
};
