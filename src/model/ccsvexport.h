#pragma once

#include "lapformats.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <vector>

class cLap;

// Laps written as CSV files into a folder, one file per lap, over a stretch of track: the format
// trackscope-export writes, speeds in the unit in force. Each file appears only when complete.
class cCsvExport
{
public:
    // Every lap gets its name with ".csv"; a name that comes again gets " (2)", " (3)" and so on,
    // so that laps of the same name from different folders do not overwrite each other. A name
    // is cut where the file's name would pass the file system's limit.
    cCsvExport(const std::vector<const cLap*>& laps, const wxString& folder);

    const wxArrayString& GetFiles() const { return m_Files; }
    // The files of this export that exist already, for the caller to ask about.
    wxArrayString GetExisting() const;
    // The samples from the first at or after start to the last at or before end (metres, either
    // order), as the index range [first, last).
    static void FindSamples(const cLap& lap, float start, float end, std::size_t& first,
                            std::size_t& last);
    // Writes the files in order. A file that cannot be written keeps none of the others from
    // being written; the messages of those that failed, each naming its file, come back.
    wxArrayString Write(float start, float end) const;

private:
    // The values of the lap manager's math channels, as columns after the built-in channels.
    static std::vector<sCsvColumn> MathColumns(const cLap& lap);

    std::vector<const cLap*> m_Laps;
    wxArrayString m_Files;
};
