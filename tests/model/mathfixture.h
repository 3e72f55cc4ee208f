#pragma once

#include <wx/string.h>

namespace mathfixture
{
// A library text of levels of five math channels, each channel of a level the sum of the five
// below, those of the first level base + 0 ... base + 4: a channel of level n is
// 5^n base + 10 * 5^(n - 1), and 5^n paths lead from it down to the first level. With topFirst
// the top level comes first, so that the first channel computed reaches all the others.
inline wxString LayeredLibrary(int levels, const wxString& base, bool topFirst = false)
{
    wxString text;
    for (int n = 0; n < levels; ++n)
    {
        const int level = topFirst ? levels - 1 - n : n;
        const wxString below = wxString::Format("l%dc", level - 1);
        for (int c = 0; c < 5; ++c)
            text += wxString::Format("l%dc%d = ", level, c) +
                    (level == 0 ? wxString::Format("%s + %d", base, c)
                                : below + "0 + " + below + "1 + " + below + "2 + " + below +
                                      "3 + " + below + "4") +
                    "\n";
    }
    return text;
}
} // namespace mathfixture
