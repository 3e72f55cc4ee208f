#include "cgraphslayout.h"

#include "cgraph.h"
#include "cgraphcontainer.h"
#include "cgraphview.h"
#include "util/global.h"

#include <cstdlib>

namespace
{
constexpr int kDefaultSize = 10000;

// The value's leading integer; no digits give 0.
int LeadingInt(const wxString& value)
{
    return static_cast<int>(std::atol(value.utf8_str()));
}
} // namespace

wxString cGraphsLayout::Build(const cGraphContainer& graphs)
{
    wxString layout = "format2|";
    for (int i = 0; i < graphs.GetViewCount(); ++i)
    {
        const cGraphView* view = graphs.GetView(i);
        layout << wxString::Format("type=%d;size=%d;", view->GetType(), graphs.GetProportion(i))
               << view->GetSettings() << "|";
    }
    return layout;
}

bool cGraphsLayout::Parse(const wxString& layout, std::vector<sEntry>& entries)
{
    entries.clear();
    wxArrayString parts;
    SplitString(layout, '|', parts);
    if (parts.GetCount() < 2 || (parts[0] != "format1" && parts[0] != "format2"))
        return false;
    for (size_t p = 1; p < parts.GetCount(); ++p)
    {
        sEntry entry{GRAPHTYPE_Y, kDefaultSize, parts[p]};
        wxArrayString keys;
        wxArrayString values;
        ParseKeyValues(parts[p], keys, values);
        for (size_t k = 0; k < keys.GetCount(); ++k)
        {
            if (keys[k] == "type")
                entry.m_Type = LeadingInt(values[k]);
            else if (keys[k] == "size")
                entry.m_Size = LeadingInt(values[k]);
        }
        entries.push_back(entry);
    }
    return true;
}
