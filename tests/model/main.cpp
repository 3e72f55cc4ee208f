/*
 * Runs the registered tests within one wxWidgets session.
 */
#include "util/cassertreport.h"

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    // Takes GoogleTest's own flags out of argv.
    testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk())
        return 1;
    cAssertReport::Install();
    return RUN_ALL_TESTS();
}
