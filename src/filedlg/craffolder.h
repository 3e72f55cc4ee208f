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
    };

    // Files that do not begin a lap file of format 2 are left out, as are files and folders whose
    // names do not survive conversion to text (they could not be opened again by that name).
    static std::vector<sEntry> Read(const wxString& folder);
};
