#pragma once

#include "lapdata/crafheader.h"

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <ctime>
#include <functional>
#include <vector>

// Every lap file under a folder and its subfolders, with the header of each, within bounds that
// keep a walk of a home folder short: so many levels of subfolders, so many names looked at,
// and hidden folders (names beginning with a dot) only when asked. Only the first bytes of each
// file are read. A folder that cannot be read is passed over; a symbolic link is followed only
// to a folder not listed yet (known by device and inode), so a link back up the tree or two links
// to one place list its files once; a real folder inside the tree is always listed under its own
// path rather than through a link to it.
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
        // False for a file shorter than its header says a complete file is: it was cut off.
        bool m_Complete = true;
    };

    struct sLimits
    {
        // Levels of subfolders entered below the folder; 0 lists the folder alone.
        int m_Depth = 8;
        // Names of every kind looked at before the walk stops.
        std::size_t m_Names = 100000;
        // Whether folders whose names begin with a dot are entered.
        bool m_Hidden = false;
    };

    struct sListing
    {
        std::vector<sEntry> m_Entries;
        // Names looked at, of every kind.
        std::size_t m_Names = 0;
        // A folder lay deeper than the limit and was left out.
        bool m_TooDeep = false;
        // The walk ended at the limit of names: folders were left unread.
        bool m_TooMany = false;
        // The walk ended because it was asked to stop.
        bool m_Stopped = false;
    };

    // Called on the walking thread every so many names, with the names looked at and the lap
    // files found so far.
    using Progress = std::function<void(std::size_t names, std::size_t laps)>;

    // Files that do not begin a lap file of format 2 are left out, as are names that lead to no
    // file to read (a link to nowhere, a pipe, a device) and files and folders whose names do not
    // survive conversion to text (they could not be opened again by that name). The stop flag is
    // looked at before every name, so that a walk ends soon after it is set.
    static sListing Walk(const wxString& folder, const sLimits& limits,
                         const std::atomic<bool>& stop, const Progress& progress);
    // The lap files alone, without progress or a way to stop; within the usual limits unless
    // others are given.
    static std::vector<sEntry> Read(const wxString& folder);
    static std::vector<sEntry> Read(const wxString& folder, const sLimits& limits);
};
