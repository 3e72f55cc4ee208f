#pragma once

#include <wx/string.h>

#include <vector>

class cGraphContainer;

// The graphs layout string that the session and every preset store: "format2|" followed, for
// each graph view from the top, by "type=K;size=P;", the view's own settings and "|".
class cGraphsLayout
{
public:
    // One graph view to build: its kind, its share of the height, and the whole part of the
    // string, which the view reads its own settings from.
    struct sEntry
    {
        int m_Type;
        int m_Size;
        wxString m_Settings;
    };

    static wxString Build(const cGraphContainer& graphs);
    // False, and nothing to build, when the string is not a layout: too few parts or a header
    // other than "format1" and "format2" (read alike).
    static bool Parse(const wxString& layout, std::vector<sEntry>& entries);
};
