#include "capp.h"

#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

// The program's entry point; kept out of the GUI library so that the tests bring their own.
// Creating the application here (rather than through a static initialiser inside the library)
// makes sure the linker keeps it.
int main(int argc, char** argv)
{
    // --help and a command line that is wrong need no window, nor a display.
    std::vector<std::string> args(argv, argv + argc);
    wxArrayString readable;
    const cApp::sOptions options = cApp::TakeOptions(args, readable);
    if (options.m_Help || !options.m_Error.empty())
    {
        if (!options.m_Error.empty())
            std::fprintf(stderr, "trackscope: %s\n",
                         static_cast<const char*>(options.m_Error.utf8_str()));
        std::fputs(cApp::GetUsage().utf8_str(), options.m_Help ? stdout : stderr);
        return options.m_Help ? 0 : 2;
    }
    // Handed over at once when a window runs: the toolkit is not even started.
    int handedOver = 0;
    if (options.m_Watch.empty() && cApp::HandOverBeforeToolkit(args, handedOver))
        return handedOver;
    // A file name is bytes. The library warns, in a dialog, about every argument it cannot read
    // as text in the locale's encoding; the application reads its file argument itself, so until
    // it starts only errors (no display, say) are let through.
    wxLog::SetLogLevel(wxLOG_Error);
    cApp::PrepareToolkit();
    wxApp::SetInstance(new cApp(std::vector<std::string>(argv, argv + argc)));
    return wxEntry(argc, argv);
}
