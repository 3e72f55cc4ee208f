#include "catomicfile.h"

#include "cunixfd.h"
#include "filenamelength.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// As many links as the kernel follows in one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
// A name taken by another file each time is no accident after this many tries.
constexpr int kMaxTries = 100;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows the symbolic links at the end of path to the file they lead to, which need not exist
// yet. 0, or the error number of the first step that failed.
int FollowLinks(std::string& path)
{
    for (int hops = 0; hops < kMaxLinks; ++hops)
    {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0; // the file itself, or nothing yet: either is what gets the name
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) == sizeof buffer)
            return ENAMETOOLONG;
        const std::string target(buffer, static_cast<std::size_t>(length));
        path = target[0] == '/' ? target : FolderOf(path) + "/" + target;
    }
    return ELOOP;
}

// The letters a temporary name ends in.
constexpr std::size_t kSuffixLength = 10;

// A name another writer is unlikely to pick; O_EXCL makes sure none did.
std::string RandomSuffix()
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(kSuffixLength, '\0');
    for (char& c : suffix)
        c = kLetters[pick(random)];
    return suffix;
}

// The start of the temporary names for a file: hidden, beside it, named after it. The file's
// own name is cut where it would take the temporary name past the file system's limit: a file
// whose name is near that limit can still be written.
std::string TempNameStart(const std::string& name)
{
    const std::size_t room = kMaxFileNameBytes - std::string("..").size() - kSuffixLength;
    return "." + name.substr(0, Utf8CutLength(name, room)) + ".";
}

std::string TempPrefix(const std::string& target)
{
    return FolderOf(target) + "/" + TempNameStart(NameOf(target));
}

// The rename reaches the disk with the folder that holds the name. The file already has its name
// when this runs, so a failure here has nothing left to undo and is not reported.
void SyncFolder(const std::string& folder)
{
    const cUnixFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        ::fsync(fd.Get());
}
} // namespace

bool cAtomicFile::IsTemporaryNameOf(const wxString& name, const wxString& fileName)
{
    const std::string candidate(name.utf8_str());
    const std::string start = TempNameStart(std::string(fileName.utf8_str()));
    if (candidate.size() != start.size() + kSuffixLength ||
        candidate.compare(0, start.size(), start) != 0)
        return false;
    for (std::size_t i = start.size(); i < candidate.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(candidate[i])))
            return false;
    return true;
}

cAtomicFile::cError::cError(const wxString& path, const wxString& reason)
    : cException(wxString::Format("Could not write \"%s\": %s", path, reason)), m_Reason(reason)
{
}

cAtomicFile::cAtomicFile(const wxString& path, mode_t newMode)
    : m_Path(path), m_Target(path.fn_str())
{
    if (const int error = FollowLinks(m_Target))
        Fail(error);
    struct stat old;
    const bool replacing = ::stat(m_Target.c_str(), &old) == 0;
    // The kernel applies the umask to a new file; the umask itself is never set, since that would
    // change it for every thread's files at that moment. A file that replaces another is the
    // owner's alone until it has that file's permissions.
    const mode_t createMode = replacing ? 0600 : newMode;
    const std::string prefix = TempPrefix(m_Target);
    cUnixFd fd;
    for (int tries = 1; !fd.IsOpen(); ++tries)
    {
        const std::string temp = prefix + RandomSuffix();
        fd.Reset(::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, createMode));
        if (fd.IsOpen())
            m_TempPath = wxString(temp.c_str(), *wxConvFileName);
        else if (errno != EEXIST || tries == kMaxTries)
            Fail(errno);
    }
    if (replacing && ::fchmod(fd.Get(), old.st_mode & 07777) != 0)
        Fail(errno);
    m_Stream = ::fdopen(fd.Get(), "wb");
    if (m_Stream == nullptr)
        Fail(errno);
    fd.Release(); // the stream owns it now
}

cAtomicFile::~cAtomicFile()
{
    Discard();
}

void cAtomicFile::Commit()
{
    if (m_Stream == nullptr)
        Fail(EBADF);
    // Every byte has to be on the disk before the name moves: a rename that outlives a crash
    // must not point at a file whose contents did not.
    if (std::fflush(m_Stream) != 0 || std::ferror(m_Stream))
        Fail(errno != 0 ? errno : EIO);
    if (::fsync(fileno(m_Stream)) != 0)
        Fail(errno);
    std::FILE* stream = m_Stream;
    m_Stream = nullptr;
    if (std::fclose(stream) != 0)
        Fail(errno);
    if (std::rename(m_TempPath.fn_str(), m_Target.c_str()) != 0)
        Fail(errno);
    m_TempPath.clear();
    SyncFolder(FolderOf(m_Target));
}

void cAtomicFile::Fail(int error)
{
    Discard();
    throw cError(m_Path, wxString(std::strerror(error), wxConvLibc));
}

void cAtomicFile::Discard()
{
    if (m_Stream != nullptr)
        std::fclose(m_Stream);
    m_Stream = nullptr;
    if (!m_TempPath.empty())
        ::unlink(m_TempPath.fn_str());
    m_TempPath.clear();
}
