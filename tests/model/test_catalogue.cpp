#include "lapdata/catalogue.h"

#include <gtest/gtest.h>

TEST(Catalogue, FindsCarCodesWithoutRegardToCase)
{
    EXPECT_EQ(FindCarCode("XF GTI"), "XFG");
    EXPECT_EQ(FindCarCode("xf gti"), "XFG");
    EXPECT_EQ(FindCarCode("FZ50 GTR"), "FZR");
    EXPECT_EQ(FindCarCode("Bicycle"), "???");
    EXPECT_EQ(FindCarCode(""), "???");
}

TEST(Catalogue, NamesTyresAndRefusesBytesOutsideTheTable)
{
    EXPECT_EQ(GetTyreName(0), "R1");
    EXPECT_EQ(GetTyreName(7), "KNOBBLY");
    // Names are expected for 0 to 7 here, so 8 and -1 probe just past each end.
    EXPECT_EQ(GetTyreName(8), "?");
    EXPECT_EQ(GetTyreName(-1), "?");
}

TEST(Catalogue, FindsTrackCodesByPrefixAndLeadingPartOfTheConfiguration)
{
    // A "_rev" ending in either case adds R to the code and " (reverse)" to the configuration:
    // "_REV" alone at Aston gives AS1R, since an empty configuration selects the track's first.
    const struct
    {
        const char* track;
        const char* config;
        const char* code;
        const char* configAfter;
    } cases[] = {
        {"Blackwood", "GP Track_rev", "BL1R", "GP Track (reverse)"},
        {"Fern Bay", "Rally", "FE5", "Rallycross"},
        {"Blackwood", "Rally", "BL2", "Rallycross"},
        {"Kyoto Ring", "National", "KY2", "National"},
        {"Aston", "National", "AS3", "National"},
        {"blackwood", "", "BL1", "GP Track"},
        {"Aston", "_REV", "AS1R", "Cadet (reverse)"},
        {"Westhill", "INTERNATIONAL", "WE1", "International"},
        {"Nowhere", "GP Track", "", "GP Track"},
        {"Blackwood", "GP Track Extended", "", "GP Track Extended"},
        {"B", "GP", "", "GP"},
        // The demo laps' circuit, which no real track shares a code with.
        {"Demo", "Circuit", "DE1", "Circuit"},
        {"demo", "", "DE1", "Circuit"},
        {"Demo", "GP Track", "", "GP Track"},
        {"Blackwood", "Circuit", "", "Circuit"},
    };
    for (const auto& c : cases)
    {
        // FindTrackCode rewrites this argument to the full configuration name, so each case needs
        // its own variable; without a match the text stays as given.
        wxString config = c.config;
        EXPECT_EQ(FindTrackCode(c.track, config), c.code) << c.track << "/" << c.config;
        EXPECT_EQ(config, c.configAfter) << c.track << "/" << c.config;
    }
}
