// Runs the GUI tests inside a real application object with a real event loop, in a private home
// folder, so that the configuration file, the instance lock and the hand-over socket of one test
// process never meet those of another or the user's.

#include "app/capp.h"
#include "util/cassertreport.h"
#include "guitestenv.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests happens at build time, where there is no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    cTestHome home;
    // The toolkit as the program starts it: its classic scroll bars take room from the graphs,
    // and with them come the size events the views must follow.
    cApp::PrepareToolkit();
    wxApp::SetInstance(new cApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "The GUI could not be started (no display?)\n");
        return 2;
    }
    wxTheApp->SetAppName("Trackscope");
    cAssertReport::Install();
    // Messages logged while no window shows them go to the test output, never to a dialog.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = 0;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        result = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}
