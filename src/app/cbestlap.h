#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

class cLap;

// While laps arrive on their own (a watched folder), each new lap gets a line with its time and
// its gap to the best lap loaded; the reference every comparison is made against is the lap
// manager's, chosen by the user.
class cBestLap
{
public:
    // line: one line for the user.
    explicit cBestLap(std::function<void(const wxString& line)> line);

    // Laps that came in, already in the lap manager: a line for the last one.
    void LapsArrived(const std::vector<cLap*>& laps);
    // "New lap NAME: TIME (+GAP to the best)", the gap taken from the fastest of the other laps
    // loaded.
    static wxString Describe(const cLap& lap);

private:
    std::function<void(const wxString&)> m_Line;
};
