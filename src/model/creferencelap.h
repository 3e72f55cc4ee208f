#pragma once

#include <wx/string.h>

#include <vector>

class cLap;

// The kinds of reference the user can choose. Each kind but REFERENCE_LAP finds its lap among
// the laps loaded by a rule of its own; REFERENCE_LAP is the lap the user picked. REFERENCE_IDEAL
// is the session's ideal lap, which has no samples: only a time difference can be taken from it,
// and every other comparison takes the fastest lap in its place.
enum eReferenceKind
{
    REFERENCE_FASTEST = 0,
    REFERENCE_LAP = 1,
    REFERENCE_IDEAL = 2
};

// The one lap every comparison of the window is made against: the time difference of the
// graphs, the corners, the map coloured by time, ref() of the math channels, the sector gaps.
// The user chooses it in one place: a kind, and for REFERENCE_LAP the lap. The fastest lap is
// the default (FindFastestLap: timed laps only, the first loaded of equal times), and follows as
// faster laps arrive; a lap picked that is closed gives the fastest lap again. The lap manager
// holds it and tells it of every lap that comes and goes.
class cReferenceLap
{
public:
    eReferenceKind GetKind() const { return m_Kind; }
    // The kind the user chose, as the settings keep it: REFERENCE_LAP also while the lap picked
    // is still to come.
    eReferenceKind GetChosenKind() const { return m_PendingFile.empty() ? m_Kind : REFERENCE_LAP; }
    // The lap picked, for REFERENCE_LAP; null for the other kinds.
    const cLap* GetPicked() const { return m_Kind == REFERENCE_LAP ? m_Picked : nullptr; }
    // A kind that needs a lap and gets none gives the fastest lap.
    void Choose(eReferenceKind kind, const cLap* lap = nullptr);
    // The lap the choice gives among the laps loaded, in the order they were loaded: for the
    // ideal lap the fastest lap, which a view that needs samples compares with; null when it
    // gives none (no lap loaded has a lap time).
    const cLap* Resolve(const std::vector<const cLap*>& loadOrder) const;

    // The lap of this file becomes the lap picked when it is loaded: a session's reference, read
    // before its laps arrive. Another choice made first forgets it.
    void PickWhenLoaded(const wxString& file);
    // The file of the lap picked, or of the one still to come; empty for the other kinds.
    wxString GetFile() const;

    // A lap joined the laps loaded: the file waited for is picked, and a file read again after
    // it changed stays the lap picked.
    void LapAdded(const cLap& lap);
    // The lap is about to go; the lap picked that goes gives the fastest lap again.
    void LapRemoved(const cLap* lap);
    // Every lap goes, and with them any file waited for.
    void Clear();

    // The lap Resolve gives as every view that compares with it names it: "ruiz_lap2, the
    // fastest lap", "berg_lap1, the reference you chose", "ruiz_lap2, the fastest lap: the ideal
    // lap has no samples"; for no lap, why there is none.
    static wxString Describe(eReferenceKind kind, const cLap* lap);
    // The ideal lap as the time difference names it: "the ideal lap, 1:23.456".
    static wxString DescribeIdeal(double seconds);
    // The fastest lap the time difference takes while the ideal lap is not there, and why:
    // "ruiz_lap2, the fastest lap: the ideal lap is still being worked out".
    static wxString DescribeInsteadOfIdeal(const cLap* lap, const wxString& why);
    // The kinds as the settings store them, and back; an unknown text gives the fastest lap.
    static wxString KindCode(eReferenceKind kind);
    static eReferenceKind KindFromCode(const wxString& code);

private:
    eReferenceKind m_Kind = REFERENCE_FASTEST;
    const cLap* m_Picked = nullptr;
    wxString m_PendingFile;
};
