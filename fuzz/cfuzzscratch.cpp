#include "cfuzzscratch.h"

#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <string>

cFuzzScratch& cFuzzScratch::Get()
{
    static cFuzzScratch scratch;
    return scratch;
}

cFuzzScratch::cFuzzScratch()
{
    // GetTempDir honours $TMPDIR and falls back to the system's temporary folder.
    std::string templ = (wxFileName::GetTempDir() + "/tsc-fuzz-XXXXXX").ToStdString();
    if (!mkdtemp(templ.data()))
    {
        std::perror("tsc-fuzz: cannot make a scratch folder");
        std::abort();
    }
    m_Dir = templ;
    m_File = m_Dir + "/input";
}

cFuzzScratch::~cFuzzScratch()
{
    wxRemoveFile(m_File);
    wxFileName::Rmdir(m_Dir);
}

const wxString& cFuzzScratch::Write(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(m_File.fn_str(), "wb");
    // Without the file every later input would test nothing; stop loudly instead.
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
    {
        std::perror("tsc-fuzz: cannot write the scratch file");
        std::abort();
    }
    return m_File;
}
