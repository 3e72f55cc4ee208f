#include "capp.h"

#include <wx/log.h>

// The program's entry point; kept out of the GUI library so that the tests bring their own.
// Creating the application here (rather than through a static initialiser inside the library)
// makes sure the linker keeps it.
int main(int argc, char** argv)
{
    // A file name is bytes. The library warns, in a dialog, about every argument it cannot read
    // as text in the locale's encoding; the application reads its file argument itself, so until
    // it starts only errors (no display, say) are let through.
    wxLog::SetLogLevel(wxLOG_Error);
    wxApp::SetInstance(new cApp(std::vector<std::string>(argv, argv + argc)));
    return wxEntry(argc, argv);
}
