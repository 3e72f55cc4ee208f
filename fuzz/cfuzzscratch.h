#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// A folder of this process's own under the system's temporary folder, holding the one file that
// the readers are given. The readers only take paths, so every input has to become a file; keeping
// it in a private folder means a fuzzer never writes beside anything else, and two fuzzers running
// at once never share a file.
class cFuzzScratch
{
public:
    // The scratch of this process, made on first use and removed when the process ends normally.
    static cFuzzScratch& Get();

    // Writes the bytes to the scratch file (replacing what it held) and returns its path.
    const wxString& Write(const std::uint8_t* data, std::size_t size);

    cFuzzScratch(const cFuzzScratch&) = delete;
    cFuzzScratch& operator=(const cFuzzScratch&) = delete;

private:
    cFuzzScratch();
    ~cFuzzScratch();

    wxString m_Dir;
    wxString m_File;
};
