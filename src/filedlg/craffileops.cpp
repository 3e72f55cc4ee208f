#include "craffileops.h"

#include <wx/filename.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
constexpr char kExtension[] = ".raf";

wxString SystemReason(int error)
{
    return wxString(std::strerror(error), wxConvLibc);
}

// The bytes of a path, or false when the text cannot be written as a file name here.
bool ToBytes(const wxString& path, wxCharBuffer& bytes)
{
    bytes = path.fn_str();
    return bytes.data() != nullptr && bytes.length() > 0 &&
           wxString(bytes.data(), *wxConvFileName) == path;
}

wxString StripExtension(const wxString& name)
{
    wxString base = name;
    if (base.length() >= 4 && base.Right(4).CmpNoCase(kExtension) == 0)
        base.RemoveLast(4);
    return base;
}

// Whether two names of one folder differ in letter case alone.
bool CaseOnly(const wxString& a, const wxString& b)
{
    return a != b && a.CmpNoCase(b) == 0;
}

// Whether the folder holds an entry of exactly this name. On a file system that ignores case
// lstat finds a file under any case of its name; only the listing tells such a file from a second
// name (a hard link) that differs in case alone.
bool HoldsEntry(const char* folder, const char* name)
{
    DIR* dir = ::opendir(folder);
    if (dir == nullptr)
        return true; // unknown: taken as there, so nothing is replaced
    bool found = false;
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, name) == 0)
        {
            found = true;
            break;
        }
    ::closedir(dir);
    return found;
}

// Renames without replacing: a file that appears under the new name after the check is not
// overwritten. Where the file system cannot promise that in one step, a second name is made
// (link(2) never replaces) and the old one removed.
int RenameNoReplace(const char* from, const char* to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    return cRafFileOps::RenameByLink(from, to);
}
} // namespace

const char* const cRafFileOps::kExists = "File already exists";

int cRafFileOps::RenameByLink(const char* from, const char* to)
{
    if (::link(from, to) != 0)
        // EEXIST: another file has the name. Without hard links there is no safe way here.
        return errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV ? ENOTSUP : errno;
    if (::unlink(from) == 0)
        return 0;
    const int error = errno;
    ::unlink(to); // the file keeps its old name alone
    return error;
}

wxString cRafFileOps::Remove(const wxString& path)
{
    wxCharBuffer bytes;
    if (!ToBytes(path, bytes))
        return "The name cannot be written as a file name here.";
    return ::unlink(bytes.data()) == 0 ? wxString() : SystemReason(errno);
}

wxString cRafFileOps::CheckName(const wxString& newName)
{
    const wxString base = StripExtension(newName);
    if (base.empty())
        return "The new name is empty.";
    if (base == "." || base == "..")
        return "\".\" and \"..\" are not names of files.";
    if (base.find_first_of(wxFileName::GetPathSeparators()) != wxString::npos)
        return wxString::Format("A name cannot contain \"%s\": the file stays in its folder.",
                                wxFileName::GetPathSeparators());
    if (base.find(wxUniChar(0)) != wxString::npos)
        return "The name holds characters that file names cannot hold.";
    return wxString();
}

wxString cRafFileOps::Rename(const wxString& path, const wxString& newName, wxString& newPath)
{
    const wxString refused = CheckName(newName);
    if (!refused.empty())
        return refused;
    const wxString target =
        wxFileName(path).GetPath() + wxFILE_SEP_PATH + StripExtension(newName) + kExtension;
    wxCharBuffer from, to;
    if (!ToBytes(path, from))
        return "The name cannot be written as a file name here.";
    if (!ToBytes(target, to))
        return "The name holds characters that file names here cannot hold.";
    newPath = target;
    if (target == path)
        return wxString();

    struct stat old, existing;
    if (::lstat(from.data(), &old) != 0)
        return SystemReason(errno);
    const wxFileName oldFile(path), newFile(target);
    if (::lstat(to.data(), &existing) == 0)
    {
        // A file system that ignores case finds the file itself under the new case of its name;
        // the change of case is carried out. Any other name, a second link to the same file
        // included, is another entry of the folder and stays as it is.
        if (!CaseOnly(oldFile.GetFullName(), newFile.GetFullName()) ||
            HoldsEntry(oldFile.GetPath().fn_str(), newFile.GetFullName().fn_str()))
            return kExists;
        return std::rename(from.data(), to.data()) == 0 ? wxString() : SystemReason(errno);
    }
    const int error = RenameNoReplace(from.data(), to.data());
    if (error == EEXIST)
        return kExists;
    if (error == ENOTSUP)
        return "This file system cannot rename a file without the risk of replacing another.";
    return error == 0 ? wxString() : SystemReason(error);
}
