#pragma once

#include <wx/string.h>

#include <cstdio>

// A file that appears under its name only once it is complete. It is written under a hidden
// temporary name in the same folder, so that the final rename stays on one file system; a
// failure anywhere (a folder that cannot be written, a full disk) leaves whatever had the name
// before untouched, and the temporary file goes when the object does.
class cAtomicFile
{
public:
    // Throws cException, naming the file, when the folder takes no new file.
    explicit cAtomicFile(const wxString& path);
    ~cAtomicFile();
    cAtomicFile(const cAtomicFile&) = delete;
    cAtomicFile& operator=(const cAtomicFile&) = delete;

    std::FILE* GetStream() const { return m_Stream; }
    const wxString& GetTempPath() const { return m_TempPath; }

    // Writes out everything and gives the file its name. Throws cException, naming the file,
    // when anything was not written: a full disk shows only here.
    void Commit();

private:
    [[noreturn]] void Fail(int error);
    void Discard();

    wxString m_Path;
    wxString m_TempPath;
    std::FILE* m_Stream = nullptr;
};
