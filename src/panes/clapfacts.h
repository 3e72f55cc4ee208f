#pragma once

#include "lapdata/ccar.h"
#include "lapdata/craffields.h"

#include <wx/string.h>

#include <vector>

class cLap;

// What a lap file records about a lap besides its samples (who drove, the car, the times, the
// simulator, the aids and the set-up) and the text the properties pane shows for each of it.
// Kept apart from the lap so that values a loaded lap never holds can be shown safely too.
class cLapFacts
{
public:
    enum
    {
        ROW_PLAYER,
        ROW_CAR,
        ROW_LAPTIME,
        ROW_SPLITS,
        ROW_SECTORS,
        ROW_VERSION,
        ROW_AIDS,
        ROW_HLVC,
        ROW_BRAKES,
        ROW_RIDEHEIGHT,
        ROW_STIFFNESS,
        ROW_BUMP,
        ROW_REBOUND,
        ROW_ANTIROLL,
        ROW_GEARS,
        ROW_FINALDRIVE,
        ROW_TYRES,
        ROW_TYRETEMP,
        ROW_COUNT
    };

    static cLapFacts Of(const cLap& lap);
    static wxString GetTitle(int row);
    wxString GetCell(int row) const;
    // The rows in which the car's set-up differs from the reference's (by row; a field of any
    // wheel counts, though the rows show the left-hand ones), and the cell's text marked as one
    // such: "≠ " before it.
    static std::vector<bool> SetupRowsDiffering(const cCar& reference, const cCar& car);
    static wxString MarkDiffering(const wxString& cell);

    wxString m_Player;
    wxString m_Version;
    unsigned char m_DriverAids = 0;
    unsigned char m_HlvcStatus = 0;
    // A lap file holds four slots; the count says how many are used, the last being the lap.
    int m_SplitCount = 0;
    int m_SplitTimes[cRafFields::kMaxSplits] = {};
    // Why the lap has no lap time although its file gives one (cLap::GetLapTimeNote); empty
    // otherwise.
    wxString m_NoLapTime;
    cCar m_Car;
    // Front left, front right, rear left, rear right, as the car's wheels.
    float m_AvgTyreTemp[4] = {};

private:
    wxString FormatCar() const;
    wxString FormatLapTime() const;
    wxString FormatSplits() const;
    wxString FormatSectors() const;
    wxString FormatAids() const;
    wxString FormatHlvc() const;
    wxString FormatBrakes() const;
    wxString FormatGears() const;
    wxString FormatTyres() const;
    wxString FormatTyreTemps() const;
    bool HasValidSplitCount() const { return cRafFields::IsValidSplitCount(m_SplitCount); }
};
