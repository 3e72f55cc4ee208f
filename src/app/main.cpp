#include "capp.h"

#include <wx/log.h>

#include <cstdlib>

// The program's entry point; kept out of the GUI library so that the tests bring their own.
// Creating the application here (rather than through a static initialiser inside the library)
// makes sure the linker keeps it.
int main(int argc, char** argv)
{
    // A file name is bytes. The library warns, in a dialog, about every argument it cannot read
    // as text in the locale's encoding; the application reads its file argument itself, so until
    // it starts only errors (no display, say) are let through.
    wxLog::SetLogLevel(wxLOG_Error);
    // The toolkit's overlay scroll bars show only while the pointer moves over a table, so a
    // table cut by its pane looked complete. Classic bars show that there is more, unless the
    // user asked for overlays.
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
    wxApp::SetInstance(new cApp(std::vector<std::string>(argv, argv + argc)));
    return wxEntry(argc, argv);
}
