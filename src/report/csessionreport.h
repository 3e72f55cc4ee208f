#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class cLap;

// A session's debrief as one HTML page that needs nothing else: no script, font, picture or
// style from anywhere but the page itself, so that it can be kept, printed on A4 or sent to
// someone who has not got the program. Its sections, each only when it has something to say:
// the title, the session (summary, lap-time chart, lap table), the ideal lap, corner by corner
// (the fastest lap against the reference with the coach's line, the session's consistency with
// its coach) and the set-ups; what could not be shown is said under the title. Pictures are
// inline SVG drawn by the program's own drawing code; every figure is formatted as the panes
// format it. Window-free: the export tool writes it without a display.
class cSessionReport
{
public:
    struct sInput
    {
        // The session's laps, in the order driven, loaded with their samples.
        std::vector<const cLap*> m_Laps;
        // The lap every comparison is made against, one of m_Laps or another lap of the track;
        // null for the session's fastest.
        const cLap* m_Reference = nullptr;
        // How the views name the reference: "Fastest lap", or the lap picked.
        wxString m_ReferenceName;
        bool m_Mph = false;
    };

    // The page, in UTF-8. Speeds are in the unit asked for. Never throws for what the laps hold.
    static std::string Write(const sInput& input);
};
