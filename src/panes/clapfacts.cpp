#include "clapfacts.h"

#include "lapdata/catalogue.h"
#include "lapdata/clap.h"
#include "lapdata/lapvalidity.h"
#include "analysis/csectortimes.h"
#include "analysis/csetupgroups.h"
#include "util/global.h"

#include <cmath>
#include <vector>

namespace
{
// The car is described by its left-hand wheels.
constexpr int kFront = 0; // front left
constexpr int kRear = 2;  // rear left

// What a sector without a time shows: an em dash, in UTF-8.
const char* const kNoSector = "\xe2\x80\x94";

// Six ratios are all a lap file holds; the gears above them are unknown.
constexpr int kStoredRatios = 6;

const char* const kTitles[cLapFacts::ROW_COUNT] = {
    "Player",          "Car",          "Lap time",
    "Split times",     "Sector times", "LFS version",
    "Driver aids",     "HLVC",         "Brakes",
    "Ride height",     "Stiffness",    "Bump damping",
    "Rebound damping", "Anti roll",    "Gears",
    "Final drive",     "Tyre type",    "Tyre temperature (avg)"};

// A value of the rear and of the front wheel, in thousands.
wxString RearFront(const float values[4])
{
    return wxString::Format("%.1f rear, %.1f front", values[kRear] * 0.001, values[kFront] * 0.001);
}

// A tyre byte outside the table is shown as it is, never looked up.
wxString TyreName(int type)
{
    if (type < 0 || type >= kTyreCount)
        return wxString::Format("unknown (%d)", type);
    return g_TyreNames[type];
}
} // namespace

cLapFacts cLapFacts::Of(const cLap& lap)
{
    cLapFacts facts;
    facts.m_Player = lap.GetPlayer();
    facts.m_Version = lap.GetVersion();
    facts.m_DriverAids = lap.GetDriverAids();
    facts.m_HlvcStatus = lap.GetHlvcStatus();
    facts.m_SplitCount = lap.GetSplitCount();
    facts.m_NoLapTime = lap.GetLapTimeNote();
    for (int i = 0; i < 4; ++i)
    {
        facts.m_SplitTimes[i] = lap.GetSplitTime(i);
        facts.m_AvgTyreTemp[i] = lap.GetAvgTyreTemp(i);
    }
    facts.m_Car = lap.GetCar();
    return facts;
}

wxString cLapFacts::GetTitle(int row)
{
    wxASSERT(row >= 0 && row < ROW_COUNT);
    return (row >= 0 && row < ROW_COUNT) ? kTitles[row] : "";
}

wxString cLapFacts::GetCell(int row) const
{
    const cCar& car = m_Car;
    switch (row)
    {
    case ROW_PLAYER:
        return m_Player;
    case ROW_CAR:
        return FormatCar();
    case ROW_LAPTIME:
        return FormatLapTime();
    case ROW_SPLITS:
        return FormatSplits();
    case ROW_SECTORS:
        return FormatSectors();
    case ROW_VERSION:
        return m_Version;
    case ROW_AIDS:
        return FormatAids();
    case ROW_HLVC:
        return FormatHlvc();
    case ROW_BRAKES:
        return FormatBrakes();
    case ROW_RIDEHEIGHT:
        return wxString::Format("%.3f rear, %.3f front", car.m_SuspRefLength[kRear],
                                car.m_SuspRefLength[kFront]);
    case ROW_STIFFNESS:
        return RearFront(car.m_SpringStiffness);
    case ROW_BUMP:
        return RearFront(car.m_BumpDamping);
    case ROW_REBOUND:
        return RearFront(car.m_ReboundDamping);
    case ROW_ANTIROLL:
        return wxString::Format("%.1f rear, %.1f front", car.m_RearAntiRoll * 0.001,
                                car.m_FrontAntiRoll * 0.001);
    case ROW_GEARS:
        return FormatGears();
    case ROW_FINALDRIVE:
        return wxString::Format("%.2f", car.m_FinalDrive);
    case ROW_TYRES:
        return FormatTyres();
    case ROW_TYRETEMP:
        return FormatTyreTemps();
    default:
        wxFAIL;
        return wxString();
    }
}

std::vector<bool> cLapFacts::SetupRowsDiffering(const cCar& reference, const cCar& car)
{
    // The rows of the set-up's parts, in the order of cSetupGroups::ePart.
    static const int kRows[cSetupGroups::SETUPPART_COUNT] = {
        ROW_BRAKES,   ROW_RIDEHEIGHT, ROW_STIFFNESS,  ROW_BUMP, ROW_REBOUND,
        ROW_ANTIROLL, ROW_GEARS,      ROW_FINALDRIVE, ROW_TYRES};
    std::vector<bool> rows(ROW_COUNT, false);
    const std::vector<bool> parts = cSetupGroups::DifferingParts(reference, car);
    for (std::size_t p = 0; p < parts.size(); ++p)
        if (parts[p])
            rows[static_cast<std::size_t>(kRows[p])] = true;
    return rows;
}

wxString cLapFacts::MarkDiffering(const wxString& cell)
{
    return wxString::FromUTF8("\xe2\x89\xa0 ") + cell;
}

wxString cLapFacts::FormatCar() const
{
    return m_Car.m_Name + " (" + FindCarCode(m_Car.m_Name) + ")";
}

// A split count no lap file may hold shows "?" in the three rows of times: nothing beyond the
// four slots is read.
wxString cLapFacts::FormatLapTime() const
{
    if (!HasValidSplitCount())
        return "?";
    if (!m_NoLapTime.empty())
        return m_NoLapTime;
    return FormatTime(m_SplitTimes[m_SplitCount - 1]);
}

// The split points before the finish line; a lap without any has none to show.
wxString cLapFacts::FormatSplits() const
{
    if (!HasValidSplitCount())
        return "?";
    wxString text;
    for (int j = 0; j + 1 < m_SplitCount; ++j)
        text += (j > 0 ? ", " : "") + FormatTime(m_SplitTimes[j]);
    return text;
}

// A sector whose splits give no time (a split before one it should follow) shows a dash: the
// difference of such splits is no time the car took, and need not fit an int.
wxString cLapFacts::FormatSectors() const
{
    if (!HasValidSplitCount())
        return "?";
    const std::vector<int> sectors = cSectorTimes::Sectors(m_SplitTimes, m_SplitCount);
    wxString text;
    for (std::size_t j = 0; j < sectors.size(); ++j)
    {
        if (j > 0)
            text += ", ";
        text += sectors[j] == cSectorTimes::kNoTime ? wxString::FromUTF8(kNoSector)
                                                    : FormatTime(sectors[j]);
    }
    return text;
}

wxString cLapFacts::FormatAids() const
{
    static const struct
    {
        unsigned char bit;
        const char* text;
    } kAids[] = {{0x02, "CC"}, {0x04, "CB"}, {0x08, "AS"}, {0x40, "BH"}};
    // An empty cell read as a value not shown: no aid says so, and bits this program knows no
    // name for are given as they stand rather than guessed at.
    if (m_DriverAids == 0)
        return "none";
    wxString text;
    unsigned known = 0;
    for (const auto& aid : kAids)
    {
        known |= aid.bit;
        if (m_DriverAids & aid.bit)
            text << (text.empty() ? "" : " ") << aid.text;
    }
    if (const unsigned other = m_DriverAids & ~known; other != 0)
        text << (text.empty() ? "" : ", ") << wxString::Format("unknown (0x%02X)", other);
    return text;
}

wxString cLapFacts::FormatHlvc() const
{
    // The session's word, capitalised as the other rows' values begin.
    return wxString(ValidityName(ValidityOf(m_HlvcStatus))).Capitalize();
}

wxString cLapFacts::FormatBrakes() const
{
    const double front = m_Car.m_BrakeStrength[kFront];
    const double rear = m_Car.m_BrakeStrength[kRear];
    const double share = front * 100.0 / (front + rear);
    // Without a total strength there is no share to give: the two strengths stand alone.
    if (!std::isfinite(share))
        return wxString::Format("%.0f rear, %.0f front", rear, front);
    return wxString::Format("%.0f, %.0f%% front", (front + rear) * 0.5, share);
}

wxString cLapFacts::FormatGears() const
{
    wxString text;
    for (int j = 0; j < m_Car.m_GearCount; ++j)
    {
        if (j > 0)
            text += ", ";
        text += j < kStoredRatios ? wxString::Format("%.2f", m_Car.m_GearRatio[j]) : "?";
    }
    return text;
}

wxString cLapFacts::FormatTyres() const
{
    const int rear = m_Car.m_TyreType[kRear];
    const int front = m_Car.m_TyreType[kFront];
    if (rear == front)
        return TyreName(rear);
    return TyreName(rear) + " rear, " + TyreName(front) + " front";
}

wxString cLapFacts::FormatTyreTemps() const
{
    return wxString::Format("%.1f | %.1f rear, %.1f | %.1f front", m_AvgTyreTemp[2],
                            m_AvgTyreTemp[3], m_AvgTyreTemp[0], m_AvgTyreTemp[1]);
}
