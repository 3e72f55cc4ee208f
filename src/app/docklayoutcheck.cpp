#include "docklayoutcheck.h"

#include "util/global.h"

#include <wx/aui/framemanager.h>

#include <algorithm>
#include <array>

namespace
{
// Our panes use layers 0 and 10 and a few rows and places; a layout made by dragging stays far
// below these.
constexpr long kMaxLayer = 20;
constexpr long kMaxRow = 20;
constexpr long kMaxPos = 100;
constexpr long kMaxProportion = 1000000;
// Larger than any screen.
constexpr long kMaxExtent = 16384;

// The docking manager's own escapes: "\|" and "\;" inside a caption or a name.
const wxString kBar = "\a";
const wxString kSemicolon = "\b";

// The flags a pane may carry in from a file: the docking manager's internal ones and the one that
// would destroy the window on close are left out.
constexpr unsigned kAllowedState = ~(static_cast<unsigned>(wxAuiPaneInfo::optionDestroyOnClose) |
                                     static_cast<unsigned>(wxAuiPaneInfo::optionActive) |
                                     static_cast<unsigned>(wxAuiPaneInfo::optionMaximized) |
                                     static_cast<unsigned>(wxAuiPaneInfo::savedHiddenState) |
                                     static_cast<unsigned>(wxAuiPaneInfo::actionPane));

struct sRange
{
    const char* m_Key;
    long m_Min;
    long m_Max;
};

const std::array<sRange, 15> kRanges{{
    {"dir", wxAUI_DOCK_NONE, wxAUI_DOCK_CENTER},
    {"layer", 0, kMaxLayer},
    {"row", 0, kMaxRow},
    {"pos", 0, kMaxPos},
    {"prop", 0, kMaxProportion},
    {"bestw", -1, kMaxExtent},
    {"besth", -1, kMaxExtent},
    {"minw", -1, kMaxExtent},
    {"minh", -1, kMaxExtent},
    {"maxw", -1, kMaxExtent},
    {"maxh", -1, kMaxExtent},
    {"floatx", -kMaxExtent, kMaxExtent},
    {"floaty", -kMaxExtent, kMaxExtent},
    {"floatw", -1, kMaxExtent},
    {"floath", -1, kMaxExtent},
}};

bool ReadNumber(const wxString& text, long& value)
{
    return text.Strip(wxString::both).ToLong(&value);
}

// "dock_size(dir,layer,row)=size", kept only when every number is there and in its range.
bool IsSafeDockSize(const wxString& part)
{
    const wxString inside = part.AfterFirst('(').BeforeLast(')');
    wxArrayString numbers;
    SplitString(inside, ',', numbers);
    long dir = 0, layer = 0, row = 0, size = 0;
    return part.StartsWith("dock_size(") && numbers.GetCount() == 3 &&
           ReadNumber(numbers[0], dir) && ReadNumber(numbers[1], layer) &&
           ReadNumber(numbers[2], row) && ReadNumber(part.AfterFirst('='), size) &&
           dir >= wxAUI_DOCK_TOP && dir <= wxAUI_DOCK_CENTER && layer >= 0 && layer <= kMaxLayer &&
           row >= 0 && row <= kMaxRow && size >= 0 && size <= kMaxExtent;
}

// One pane's items with every number held to its range; empty when the pane is to be left out:
// a key the docking manager does not know, or the centre pane.
wxString SafePane(const wxString& part)
{
    wxArrayString items;
    SplitString(part, ';', items);
    wxString out;
    for (const wxString& item : items)
    {
        wxString key = item.BeforeFirst('=').Lower().Strip(wxString::both);
        const wxString value = item.AfterFirst('=');
        if (key.empty())
            break; // where the docking manager stops reading
        if (key == "name" || key == "caption")
        {
            if (key == "name" && value.Strip(wxString::both) == "graphs")
                return wxString();
            out << item << ";";
            continue;
        }
        // What the docking manager cannot read as a number it takes for 0.
        long number = 0;
        ReadNumber(value, number);
        if (key == "state")
        {
            out << key << "=" << (static_cast<unsigned>(number) & kAllowedState) << ";";
            continue;
        }
        const auto range = std::find_if(kRanges.begin(), kRanges.end(),
                                        [&key](const sRange& r) { return key == r.m_Key; });
        if (range == kRanges.end())
            return wxString();
        out << key << "=" << std::clamp(number, range->m_Min, range->m_Max) << ";";
    }
    return out;
}
} // namespace

wxString SafePerspective(const wxString& perspective)
{
    if (perspective.BeforeFirst('|').Strip(wxString::both) != "layout2")
        return wxString();
    wxString input = perspective.AfterFirst('|');
    input.Replace("\\|", kBar);
    input.Replace("\\;", kSemicolon);
    wxArrayString parts;
    SplitString(input, '|', parts);
    wxString out = "layout2|";
    for (const wxString& raw : parts)
    {
        const wxString part = raw.Strip(wxString::trailing);
        if (part.empty())
            break; // where the docking manager stops reading
        const wxString safe =
            part.StartsWith("dock_size") ? (IsSafeDockSize(part) ? part : "") : SafePane(part);
        if (!safe.empty())
            out << safe << "|";
    }
    out.Replace(kBar, "\\|");
    out.Replace(kSemicolon, "\\;");
    return out;
}
