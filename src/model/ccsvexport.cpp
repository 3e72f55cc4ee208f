/*
 * Writes laps as CSV files in two stages. The constructor settles one path per lap, and Write
 * later pairs laps and paths by index, so the two lists must keep the same length and order. The
 * laps are held as bare pointers and must outlive the export.
 */
#include "ccsvexport.h"

#include "cmgr.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapformats.h"
#include "util/catomicfile.h"
#include "util/cexception.h"
#include "util/filenamelength.h"

#include <wx/filename.h>

#include <utility>

namespace
{
const wxString kExtension = "csv";

// The lap's name, with the number of a repeated name, as a file name within the limit: the name
// is cut, the number and the extension kept.
wxString FileName(const wxString& lapName, int repeat)
{
    const wxString number = repeat > 1 ? wxString::Format(" (%d)", repeat) : wxString();
    // The suffix is paid for first: for repeat 2, " (2).csv" takes 8 bytes, and the lap's name
    // gets what is left.
    const std::size_t room = kMaxFileNameBytes - Utf8Length(number + "." + kExtension);
    return CutToUtf8Length(lapName, room) + number;
}
} // namespace

cCsvExport::cCsvExport(const std::vector<const cLap*>& laps, const wxString& folder) : m_Laps(laps)
{
    for (const cLap* lap : m_Laps)
    {
        const auto path = [&](int repeat)
        { return wxFileName(folder, FileName(lap->GetName(), repeat), kExtension).GetFullPath(); };
        int repeat = 1;
        // Compares the finished paths, so long names that become equal only once cut are numbered
        // apart too.
        while (m_Files.Index(path(repeat)) != wxNOT_FOUND)
            ++repeat;
        m_Files.Add(path(repeat));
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

void cCsvExport::FindSamples(const cLap& lap, float start, float end, std::size_t& first,
                             std::size_t& last)
{
    if (end < start)
        std::swap(start, end);
    const std::size_t count = lap.GetStateCount();
    first = 0;
    while (first < count && lap.GetState(first)->m_Distance < start)
        ++first;
    // Stopping at first makes a stretch between two samples empty, not reversed: with samples at
    // 0, 10, 20 and 30, a stretch of 12 to 18 gives [2, 2), and 10 to 20 gives [1, 3).
    last = count;
    while (last > first && lap.GetState(last - 1)->m_Distance > end)
        --last;
}

std::vector<sCsvColumn> cCsvExport::MathColumns(const cLap& lap)
{
    const cChannelTable& channels = cMgr::GetMgr()->GetChannels();
    std::vector<sCsvColumn> columns;
    for (int type = LOGTYPE_MATH; type < channels.GetCount(); ++type)
    {
        sCsvColumn column{channels.GetCode(type), {}};
        // Covers the whole lap, so that a value's index is its sample's index, as first and last
        // are in Write.
        column.values.resize(lap.GetStateCount());
        for (std::size_t i = 0; i < column.values.size(); ++i)
            column.values[i] = lap.GetSampleValue(i, type, WHEELTYPE_FL);
        columns.push_back(std::move(column));
    }
    return columns;
}

wxArrayString cCsvExport::Write(float start, float end) const
{
    wxArrayString failures;
    for (std::size_t n = 0; n < m_Laps.size(); ++n)
    {
        std::size_t first = 0;
        std::size_t last = 0;
        FindSamples(*m_Laps[n], start, end, first, last);
        try
        {
            cAtomicFile file(m_Files[n]);
            WriteLapCsv(*m_Laps[n], file.GetStream(), first, last, MathColumns(*m_Laps[n]));
            // Reached only when the writing threw nothing.
            file.Commit();
        }
        catch (const cException& e)
        {
            failures.Add(e.GetMessage());
        }
    }
    return failures;
}
