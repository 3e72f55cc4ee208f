/*
 * Writes a stretch of each lap to a CSV file of its own. The constructor settles the paths, so
 * GetExisting can look for them before Write runs; m_Files[n] belongs to m_Laps[n], and the laps
 * must outlive the export.
 */
#include "ccsvexport.h"

#include "clap.h"
#include "lapformats.h"
#include "util/catomicfile.h"

#include <wx/filename.h>

#include <utility>

cCsvExport::cCsvExport(const std::vector<const cLap*>& laps, const wxString& folder) : m_Laps(laps)
{
    for (const cLap* lap : m_Laps)
    {
        const wxString base = lap->GetName();
        wxString name = base;
        // Tries numbers until the path is new to this export: three laps named "A" give "A", "A
        // (2)" and "A (3)".
        for (int n = 2; m_Files.Index(wxFileName(folder, name, "csv").GetFullPath()) != wxNOT_FOUND;
             ++n)
            name = wxString::Format("%s (%d)", base, n);
        m_Files.Add(wxFileName(folder, name, "csv").GetFullPath());
    }
}

wxArrayString cCsvExport::GetExisting() const
{
    wxArrayString existing;
    for (const wxString& file : m_Files)
        if (wxFileName::Exists(file))
            existing.Add(file);
    return existing;
}

// The range is half open and keeps samples exactly on either limit: distances 0, 10, 20, 30 with
// limits 10 and 20 give first 1, last 3. With no sample inside, first equals last.
void cCsvExport::FindSamples(const cLap& lap, float start, float end, std::size_t& first,
                             std::size_t& last)
{
    if (end < start)
        std::swap(start, end);
    const std::size_t count = lap.GetStateCount();
    first = 0;
    while (first < count && lap.GetState(first)->m_Distance < start)
        ++first;
    last = count;
    while (last > first && lap.GetState(last - 1)->m_Distance > end)
        --last;
}

void cCsvExport::Write(float start, float end) const
{
    for (std::size_t n = 0; n < m_Laps.size(); ++n)
    {
        std::size_t first = 0;
        std::size_t last = 0;
        FindSamples(*m_Laps[n], start, end, first, last);
        cAtomicFile file(m_Files[n]);
        WriteLapCsv(*m_Laps[n], file.GetStream(), first, last);
        file.Commit();
    }
}
