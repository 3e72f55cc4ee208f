#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

// One row of the lap browser: the values its columns show and sort by.
class cFileDlgItemData
{
public:
    // The columns, in the table's order.
    enum
    {
        COLUMN_NAME,
        COLUMN_CAR,
        COLUMN_TRACK,
        COLUMN_LAPTIME,
        COLUMN_DATE,
        COLUMN_PLAYER,
        COLUMN_COUNT
    };

    // Orders two rows by the column |sortKey| − 1, descending for a negative key; rows that are
    // equal there go by name, always ascending. A row without a lap time sorts after every time.
    static int Compare(const cFileDlgItemData& a, const cFileDlgItemData& b, int sortKey);

    wxString m_Name;
    wxString m_Car;
    wxString m_Track;
    bool m_HasLapTime = false;
    int m_LapTime = 0; // milliseconds
    wxString m_Date;
    wxString m_Player;
    // Shown grey: the reader would refuse the file, or in add mode it is loaded already.
    bool m_Greyed = false;
};

// The dialog's records, one per row; the dialog owns them.
using cFileDlgItemDataPtrArray = std::vector<std::unique_ptr<cFileDlgItemData>>;
