#pragma once

#include "lapdata/crafheader.h"

#include <wx/string.h>

#include <ctime>
#include <vector>

// Every lap file under a folder, its subfolders included (hidden ones too), with the header of
// each. Only the first bytes of each file are read. A folder that cannot be read is passed over;
// a symbolic link is followed only to a folder not listed yet, so a link back up the tree or two
// links to one place list its files once; a real folder inside the tree is always listed under
// its own path rather than through a link to it.
class cRafFolder
{
public:
    struct sEntry
    {
        // The path below the folder, subfolders joined by the platform separator, without ".raf".
        wxString m_Name;
        cRafHeader m_Header;
        std::time_t m_Modified = 0;
        // False for a file that could not be read (no permission, an input/output error): it is
        // listed, with an empty header, so that the user sees it is there.
        bool m_Readable = true;
    };

    // Files that do not begin a lap file of format 2 are left out, as are names that lead to no
    // file to read (a link to nowhere, a pipe, a device) and files and folders whose names do not
    // survive conversion to text (they could not be opened again by that name).
    static std::vector<sEntry> Read(const wxString& folder);
};
