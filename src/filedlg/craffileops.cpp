#include "craffileops.h"

#include <wx/filename.h>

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

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Renames without replacing: a file that appears under the new name after the check is not
// overwritten where the file system can promise that.
int RenameNoReplace(const char* from, const char* to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    return std::rename(from, to) == 0 ? 0 : errno;
}
} // namespace

const char* const cRafFileOps::kExists = "File already exists";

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
    if (::lstat(to.data(), &existing) == 0)
    {
        // Only the file itself under another case of its name, on a file system that ignores
        // case: a change of case is carried out.
        if (!SameFile(old, existing))
            return kExists;
        return std::rename(from.data(), to.data()) == 0 ? wxString() : SystemReason(errno);
    }
    const int error = RenameNoReplace(from.data(), to.data());
    if (error == EEXIST)
        return kExists;
    return error == 0 ? wxString() : SystemReason(error);
}
