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

    // The most views a layout builds: the string comes from a file the user may edit, and every
    // view costs memory and time at every paint and cursor move.
    static constexpr int kMaxViews = 32;
    // The shares a layout may give, and the most one view's may exceed another's: a view never
    // shrinks to nothing beside a huge neighbour, and their sum never overflows.
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 1000000;
    static constexpr int kMaxSizeRatio = 100;

    static wxString Build(const cGraphContainer& graphs);
    // False, and nothing to build, when the string is not a layout: too few parts, a header
    // other than "format1" and "format2" (read alike), or no part of a kind this program knows.
    // Parts of unknown kinds are skipped, parts beyond kMaxViews dropped, sizes made sane.
    static bool Parse(const wxString& layout, std::vector<sEntry>& entries);

private:
    static void ClampSizes(std::vector<sEntry>& entries);
};
