/*
 * Orders two lap rows by one column, then by name where that column ties. The size of the key
 * picks the column and its sign the direction; texts are compared without regard to case and lap
 * times as numbers.
 */
#include "cfiledlgitemdata.h"

#include <wx/debug.h>

#include <cstdlib>

namespace
{
int CompareLapTimes(const cFileDlgItemData& a, const cFileDlgItemData& b)
{
    if (a.m_HasLapTime != b.m_HasLapTime)
        return a.m_HasLapTime ? -1 : 1;
    // Compared, not subtracted: the times come from the files and may be anything.
    if (a.m_LapTime != b.m_LapTime)
        return a.m_LapTime < b.m_LapTime ? -1 : 1;
    return 0;
}

int CompareColumn(const cFileDlgItemData& a, const cFileDlgItemData& b, int column)
{
    switch (column)
    {
    case cFileDlgItemData::COLUMN_NAME:
        return a.m_Name.CmpNoCase(b.m_Name);
    case cFileDlgItemData::COLUMN_CAR:
        return a.m_Car.CmpNoCase(b.m_Car);
    case cFileDlgItemData::COLUMN_TRACK:
        return a.m_Track.CmpNoCase(b.m_Track);
    case cFileDlgItemData::COLUMN_LAPTIME:
        return CompareLapTimes(a, b);
    case cFileDlgItemData::COLUMN_DATE:
        return a.m_Date.CmpNoCase(b.m_Date);
    case cFileDlgItemData::COLUMN_PLAYER:
        return a.m_Player.CmpNoCase(b.m_Player);
    default:
        wxFAIL;
        return 0;
    }
}
} // namespace

int cFileDlgItemData::Compare(const cFileDlgItemData& a, const cFileDlgItemData& b, int sortKey)
{
    // Keys count from 1 because 0 could carry no sign: 3 gives index 2, the track, and −3 the same
    // column descending. Key 0 gives −1, which trips the assertion and leaves the name to decide.
    int result = CompareColumn(a, b, std::abs(sortKey) - 1);
    if (sortKey < 0)
        result = -result;
    if (result == 0)
        result = a.m_Name.CmpNoCase(b.m_Name);
    return result;
}
