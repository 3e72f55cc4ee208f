#include "capp.h"

// The program's entry point; kept out of the GUI library so that the tests bring their own.
// Creating the application here (rather than through a static initialiser inside the library)
// makes sure the linker keeps it.
int main(int argc, char** argv)
{
    wxApp::SetInstance(new cApp);
    return wxEntry(argc, argv);
}
