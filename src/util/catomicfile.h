#pragma once

#include "cexception.h"

#include <wx/string.h>

#include <cstdio>
#include <string>
#include <sys/types.h>

// A file that appears under its name only once it is complete: the one writer of the settings
// and of every export. It is written under a hidden temporary name in the same folder as the
// file it replaces, so that the final rename stays on one file system; a failure anywhere (a
// folder that cannot be written, a full disk) leaves whatever had the name before untouched, and
// the temporary file goes when the object does.
//
// A symbolic link at the path is followed and the file it points to is replaced, the link
// staying a link: a user who keeps the settings elsewhere and links them into place keeps that
// arrangement, and an export written over a link lands where the link leads, as any program
// writing through the link would have it. A file that is replaced keeps its permissions; a new
// one gets those its writer asks for, less what the umask forbids, as open(2) gives them.
class cAtomicFile
{
public:
    // Why a file was not written. The message names the file as the exports report it; the
    // system's reason alone is there for those who put it in their own words.
    class cError : public cException
    {
    public:
        cError(const wxString& path, const wxString& reason);
        const wxString& GetReason() const { return m_Reason; }

    private:
        wxString m_Reason;
    };

    // Throws cError when the folder takes no new file. newMode: the permissions of a file that
    // did not exist before.
    explicit cAtomicFile(const wxString& path, mode_t newMode = 0666);
    ~cAtomicFile();
    cAtomicFile(const cAtomicFile&) = delete;
    cAtomicFile& operator=(const cAtomicFile&) = delete;

    std::FILE* GetStream() const { return m_Stream; }
    const wxString& GetTempPath() const { return m_TempPath; }

    // Whether a name in a folder is one this writer gives its temporary files for the file of
    // fileName beside it: what a write that was cut short may leave behind.
    static bool IsTemporaryNameOf(const wxString& name, const wxString& fileName);

    // Writes out everything, syncs it and gives the file its name. Throws cError when anything
    // was not written: a full disk shows only here.
    void Commit();

private:
    [[noreturn]] void Fail(int error);
    void Discard();

    wxString m_Path;
    // The file that is replaced: the path with every symbolic link at its end followed.
    std::string m_Target;
    wxString m_TempPath;
    std::FILE* m_Stream = nullptr;
};
