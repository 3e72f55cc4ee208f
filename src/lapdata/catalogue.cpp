/*
 * Looks up the simulator's fixed tables by scanning each from the front, so the first entry that
 * fits wins and the order of entries matters. Car and track entries are split into name and code
 * on each lookup, while a tyre is found directly by its index. A failed lookup gives a placeholder
 * or an empty string.
 */
#include "catalogue.h"

const char* const g_CarTable[kCarCount] = {
    "XF GTI:XFG",     "XR GT:XRG",      "XR GT Turbo:XRT", "RB4 GT:RB4",    "FXO Turbo:FXO",
    "LX4:LX4",        "LX6:LX6",        "MRT5:MRT",        "UF 1000:UF1",   "RA:RAC",
    "FZ50:FZ5",       "XF GTR:XFR",     "UF GTR:UFR",      "Formula XR:FOX", "Formula V8:FO8",
    "BMW Sauber:BF1", "FXO GTR:FXR",    "XR GTR:XRR",      "FZ50 GTR:FZR",
};

const char* const g_TyreNames[kTyreCount] = {
    "R1", "R2", "R3", "R4", "ROAD SUPER", "ROAD NORMAL", "HYBRID", "KNOBBLY",
};

const char* const g_TrackTable[kTrackCount] = {
    "GP Track:BL1",     "Rallycross:BL2",      "Car Park:BL3",    "Classic:SO1",
    "Sprint Track 1:SO2", "Sprint Track 2:SO3", "City Long:SO4",  "Town Course:SO5",
    "Club:FE1",         "Green Track:FE2",     "Gold Track:FE3",  "Black Track:FE4",
    "Rallycross:FE5",   "RallyX Green:FE6",    "Autocross:AU1",   "Skid Pad:AU2",
    "Drag Strip:AU3",   "Eight Lane Drag:AU4", "Oval:KY1",        "National:KY2",
    "GP Long:KY3",      "International:WE1",   "Cadet:AS1",       "Club:AS2",
    "National:AS3",     "Historic:AS4",        "Grand Prix:AS5",  "Grand Touring:AS6",
    "North:AS7",
    // The made-up circuit of trackscope-lapgen's demo laps, "Demo Circuit": its prefix is no
    // real track's, so that a lap driven on a real circuit is never taken for one of its laps.
    "Circuit:DE1",
};

namespace
{
// An entry is "long name:code", split at its first colon.
void SplitEntry(const char* entry, wxString& name, wxString& code)
{
    const wxString text(entry);
    // Without a colon the whole entry would become the name and the code would be empty.
    name = text.BeforeFirst(':');
    code = text.AfterFirst(':');
}
} // namespace

wxString FindCarCode(const wxString& name)
{
    for (const char* entry : g_CarTable)
    {
        wxString carName, code;
        SplitEntry(entry, carName, code);
        if (carName.CmpNoCase(name) == 0)
            return code;
    }
    return "???";
}

wxString GetTyreName(int type)
{
    return (type >= 0 && type < kTyreCount) ? wxString(g_TyreNames[type]) : wxString("?");
}

wxString FindTrackCode(const wxString& track, wxString& config)
{
    // Table codes are in capitals and compared exactly, so the prefix is raised first.
    const wxString prefix = track.Left(2).Upper();
    wxString wanted = config;
    // "GP Track_REV" is looked up as "GP Track", and the reversal is put back on the result: code
    // "BL1R", name "GP Track (reverse)".
    const bool reversed = wanted.length() >= 4 && wanted.Right(4).CmpNoCase("_REV") == 0;
    if (reversed)
        wanted.RemoveLast(4);

    for (const char* entry : g_TrackTable)
    {
        wxString name, code;
        SplitEntry(entry, name, code);
        if (code.Left(2) != prefix)
            continue;
        // The wanted text need only begin the name. With prefix "SO", "sprint track" fits both
        // sprint entries and gets the earlier, SO2.
        if (wanted.length() > name.length() || name.Left(wanted.length()).CmpNoCase(wanted) != 0)
            continue;
        config = reversed ? name + " (reverse)" : name;
        return reversed ? code + "R" : code;
    }
    return wxString();
}
