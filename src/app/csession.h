#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxConfigBase;

// The session the user asked to get back at the next start: the docking layout, the graph views
// and the files. Stored only while "Restore session" is on; with it off the last session stored
// stays as it was.
class cSession
{
public:
    // withFiles false: a file was named on the command line, and it alone is loaded.
    void Read(wxConfigBase* config, bool withFiles);
    // The list of files replaces the stored one whole, so a shorter list leaves nothing stale.
    void Write(wxConfigBase* config) const;

    wxString m_Perspective;
    wxString m_Graphs;
    wxArrayString m_Files;
};
