#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

class cLap;

// "Compare with my best": while it is on and laps arrive on their own (a watched folder), the
// fastest lap loaded becomes the reference every comparison is made against, and follows as
// faster laps arrive; each new lap gets a line with its time and its gap to the best.
class cBestLap
{
public:
    // setReference: the lap every difference is taken from; line: one line for the user.
    cBestLap(std::function<void(cLap* best)> setReference,
             std::function<void(const wxString& line)> line);

    bool IsOn() const { return m_On; }
    void SetOn(bool on) { m_On = on; }

    // Laps that came in, already in the lap manager. With the comparison on, a line for each and
    // the fastest loaded lap as the reference.
    void LapsArrived(const std::vector<cLap*>& laps);
    // The fastest lap loaded (FindFastestLap); null while no lap has a lap time.
    static cLap* FindBest();
    // "New lap NAME: TIME (+GAP to the best)", the gap taken from the fastest of the other laps
    // loaded.
    static wxString Describe(const cLap& lap);

private:
    std::function<void(cLap*)> m_SetReference;
    std::function<void(const wxString&)> m_Line;
    bool m_On = true;
};
