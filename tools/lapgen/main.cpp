// trackscope-lapgen: writes a small set of realistic demo laps and their track path.

#include "cdemoset.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] exists when its first character is read. An argument
    // such as --help gets the usage text; a directory named -out must be given as ./-out.
    if (argc != 2 || argv[1][0] == '-')
    {
        std::fprintf(stderr,
                     "usage: trackscope-lapgen OUTDIR\n"
                     "Writes demo laps to OUTDIR/raf/*.raf and their track path to "
                     "OUTDIR/smx/%s.pth.\n",
                     cDemoSet::kTrackCode);
        return 2;
    }
    try
    {
        // Only paths go to stdout, so a script can read them apart from the errors.
        for (const std::string& path : cDemoSet().Write(argv[1]))
            std::printf("%s\n", path.c_str());
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "trackscope-lapgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
