// The benchmarks that draw need the application and a display (xvfb-run): this main starts the
// library with the program's application object in a home folder of its own, then runs every
// benchmark linked in. The home holds settings, as it does at every start but the very first:
// the window then opens in its Default view of one speed graph, which the benchmarks that time
// the whole window build on, rather than in the workspace of six graphs a first start shows.

#include "app/capp.h"
#include "cbenchlaps.h"
#include "cbenchsize.h"
#include "ui/settingskeys.h"
#include "util/cassertreport.h"

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/tsc-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 2;
    benchlaps::SetFolder(pattern);
    // The program's configuration and instance lock go to a folder of their own.
    setenv("HOME", pattern, 1);
    setenv("XDG_RUNTIME_DIR", pattern, 1);
    cApp::PrepareToolkit();
    wxApp::SetInstance(new cApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->SetAppName(kAppName);
    cAssertReport::Install();
    {
        wxFileConfig settings(kAppName, wxEmptyString,
                              wxFileConfig::GetLocalFileName(kAppName, wxCONFIG_USE_LOCAL_FILE));
        settings.Write(kKeyVersion, wxString(kAppVersion));
    }
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        benchmark::RunSpecifiedBenchmarks();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    wxFileName::Rmdir(pattern, wxPATH_RMDIR_RECURSIVE);
    benchmark::Shutdown();
    // A benchmark that measured another size than its own reported nothing: the run failed.
    return benchsize::AnyFailed() ? 1 : 0;
}
