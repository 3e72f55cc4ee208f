// Lap colours are made on the loader thread and copied on the main thread.

#include "util/ccolourlist.h"

#include <gtest/gtest.h>

// Copies of one shared colour would change a reference count that is not atomic from two
// threads at once; each colour handed out must own its data.
TEST(ColourList, ColoursHandedOutShareNoDataWithEachOther)
{
    const wxColour first = cColourList::AllocColour();
    cColourList::ReleaseColour(first);
    const wxColour again = cColourList::AllocColour();
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again.IsSameAs(first));
    cColourList::ReleaseColour(again);
}
