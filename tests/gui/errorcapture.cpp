/*
 * Redirects descriptor 2 into a file and puts the saved one back before the file is read or the
 * object dies.
 */
#include "errorcapture.h"

#include "guitestenv.h"

#include <wx/ffile.h>

#include <cstdio>
#include <unistd.h>

cErrorCapture::cErrorCapture() : m_Path(cTestHome::GetPath() + "/stderr.txt")
{
    std::fflush(stderr);
    m_Saved = dup(2);
    FILE* file = std::fopen(m_Path.utf8_str(), "w");
    dup2(fileno(file), 2);
    // Descriptor 2 is a duplicate and keeps the file open.
    std::fclose(file);
}

cErrorCapture::~cErrorCapture()
{
    Restore();
}

wxString cErrorCapture::Text()
{
    Restore();
    wxString text;
    wxFFile(m_Path, "r").ReadAll(&text);
    return text;
}

void cErrorCapture::Restore()
{
    // Already restored, as when the destructor runs after Text().
    if (m_Saved < 0)
        return;
    std::fflush(stderr);
    dup2(m_Saved, 2);
    close(m_Saved);
    m_Saved = -1;
}
