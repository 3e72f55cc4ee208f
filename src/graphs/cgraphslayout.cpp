/*
 * Turns the stack of graph views into one string and turns such a string back into the entries to
 * build. Build writes a header and then one part for each view, closed by "|"; Parse splits at the
 * same sign, picks kind and size out of each part and keeps the whole part as the settings text.
 * Sizes are limited twice, first each by itself and then against the largest of them.
 */
#include "cgraphslayout.h"

#include "cgraph.h"
#include "cgraphcontainer.h"
#include "cgraphview.h"
#include "util/global.h"

#include <algorithm>

namespace
{
constexpr int kDefaultSize = 10000;

bool IsKnownType(long type)
{
    return type == GRAPHTYPE_Y || type == GRAPHTYPE_XY || type == GRAPHTYPE_H;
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
    for (size_t p = 1; p < parts.GetCount() && entries.size() < kMaxViews; ++p)
    {
        // A part that lacks a key keeps these values, so one with neither becomes a Y graph of
        // size 10000.
        long type = GRAPHTYPE_Y;
        long size = kDefaultSize;
        wxArrayString keys;
        wxArrayString values;
        ParseKeyValues(parts[p], keys, values);
        for (size_t k = 0; k < keys.GetCount(); ++k)
        {
            if (keys[k] == "type")
                type = LeadingLong(values[k]);
            else if (keys[k] == "size")
                size = LeadingLong(values[k]);
        }
        if (!IsKnownType(type))
            continue;
        // Clamped while still a long, so the cast to int below loses nothing.
        const long sane = std::clamp<long>(size, kMinSize, kMaxSize);
        entries.push_back({static_cast<int>(type), static_cast<int>(sane), parts[p]});
    }
    ClampSizes(entries);
    return !entries.empty();
}

void cGraphsLayout::ClampSizes(std::vector<sEntry>& entries)
{
    int largest = kMinSize;
    for (const sEntry& entry : entries)
        largest = std::max(largest, entry.m_Size);
    // With a largest size of 10000 the floor is 100, so a size of 5 becomes 100; with a largest of
    // 50 the division gives 0 and kMinSize holds.
    const int smallest = std::max(kMinSize, largest / kMaxSizeRatio);
    for (sEntry& entry : entries)
        entry.m_Size = std::max(entry.m_Size, smallest);
}
