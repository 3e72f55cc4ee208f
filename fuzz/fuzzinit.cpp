// Start-up shared by every fuzz target: the library is initialised once per process, and failed
// assertions are silenced. A hostile file is expected to fail the reader's sanity assertions;
// what counts as a finding is a crash, a hang, a leak or undefined behaviour, which the sanitizers
// and the fuzzer report on their own.

#include <wx/debug.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

namespace
{
void IgnoreAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    static wxInitializer init;
    if (!init.IsOk())
    {
        std::fputs("tsc-fuzz: the library failed to initialise\n", stderr);
        std::abort();
    }
    wxSetAssertHandler(IgnoreAssert);
    return 0;
}
