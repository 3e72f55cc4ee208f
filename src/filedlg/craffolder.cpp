#include "craffolder.h"

#include "util/regularfile.h"

#include <wx/filename.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <utility>

namespace
{
constexpr char kExtension[] = ".raf";
constexpr std::size_t kExtensionLen = sizeof kExtension - 1;

// How often a walk reports its progress, in names looked at.
constexpr std::size_t kProgressEvery = 256;

// A folder waiting to be listed: its path on disk, the name prefix of its files and how many
// levels below the walk's folder it lies.
struct sPending
{
    std::string path;
    wxString prefix;
    int depth = 0;
};

bool IsHidden(const std::string& name)
{
    return !name.empty() && name[0] == '.';
}

bool EndsWithExtension(const char* name)
{
    const std::size_t len = std::strlen(name);
    return len > kExtensionLen && std::strcmp(name + len - kExtensionLen, kExtension) == 0;
}

// The text of a name as the file system stores it, or false when the text would name another
// file (bytes that are not valid in the file name encoding).
bool ToText(const char* bytes, wxString& text)
{
    text = wxString(bytes, *wxConvFileName);
    return !text.empty() && std::strcmp(text.fn_str(), bytes) == 0;
}

// What became of reading the start of a file named *.raf.
enum class eStart
{
    LAP,        // a lap file: the header is read
    NOT_A_LAP,  // no lap file: other bytes, no such file, a link to nowhere, a pipe, a device
    UNREADABLE, // a file, but it cannot be read (no permission, an input/output error)
};

// Whether a failed open means the name is a file that cannot be read, rather than no file at all.
bool IsUnreadable(int error)
{
    return error == EACCES || error == EPERM || error == EIO;
}

// The first bytes of a regular file and its modification time. A named pipe or a device called
// *.raf is passed over without blocking the list.
eStart ReadStart(int dirFd, const char* name, cRafHeader& header, std::time_t& modified,
                 std::int64_t& size)
{
    const sRegularFile file = OpenRegularFileAt(dirFd, name);
    if (!file.m_Fd.IsOpen())
    {
        struct stat st;
        if (!IsUnreadable(file.m_Error) || ::fstatat(dirFd, name, &st, 0) != 0)
            return eStart::NOT_A_LAP;
        modified = st.st_mtime;
        return eStart::UNREADABLE;
    }
    const int fd = file.m_Fd.Get();
    modified = file.m_Info.st_mtime;
    size = static_cast<std::int64_t>(file.m_Info.st_size);
    char buf[cRafHeader::kReadSize];
    std::size_t got = 0;
    while (got < sizeof buf)
    {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return eStart::UNREADABLE;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return header.Parse(buf, got) ? eStart::LAP : eStart::NOT_A_LAP;
}

class cWalker
{
public:
    cWalker(const cRafFolder::sLimits& limits, const std::atomic<bool>& stop,
            const cRafFolder::Progress& progress)
        : m_Limits(limits), m_Stop(stop), m_Progress(progress)
    {
    }

    cRafFolder::sListing Walk(const std::string& root)
    {
        struct stat st;
        if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {};
        m_Seen.insert({st.st_dev, st.st_ino});
        m_Folders.push_back({root, wxString(), 0});
        // Real folders first, everywhere in the tree; links only once none is left, so that a
        // link never claims a folder the tree holds itself.
        while (!IsOver())
        {
            if (!m_Folders.empty())
            {
                const sPending next = std::move(m_Folders.front());
                m_Folders.pop_front();
                List(next);
            }
            else if (!m_Links.empty())
            {
                const sPending link = std::move(m_Links.front());
                m_Links.pop_front();
                if (::stat(link.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                    m_Seen.insert({st.st_dev, st.st_ino}).second)
                    m_Folders.push_back(link);
            }
            else
                break;
        }
        m_Listing.m_Stopped = m_Stop.load();
        return std::move(m_Listing);
    }

private:
    bool IsOver() const { return m_Listing.m_TooMany || m_Stop.load(); }

    // Counts one more name; false when the walk must end before it.
    bool CountName()
    {
        if (m_Stop.load())
            return false;
        if (m_Listing.m_Names >= m_Limits.m_Names)
        {
            m_Listing.m_TooMany = true;
            return false;
        }
        ++m_Listing.m_Names;
        if (m_Progress && m_Listing.m_Names % kProgressEvery == 0)
            m_Progress(m_Listing.m_Names, m_Listing.m_Entries.size());
        return true;
    }

    void List(const sPending& folder)
    {
        DIR* dir = ::opendir(folder.path.c_str());
        if (dir == nullptr)
            return; // unreadable: passed over
        // Sorted, so that the same tree always lists and links the same way.
        std::vector<std::pair<std::string, unsigned char>> names;
        while (const dirent* e = ::readdir(dir))
        {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            if (!CountName())
                break;
            names.emplace_back(e->d_name, e->d_type);
        }
        std::sort(names.begin(), names.end());
        for (const auto& [name, type] : names)
        {
            if (m_Stop.load())
                break;
            Visit(::dirfd(dir), folder, name, type);
        }
        ::closedir(dir);
    }

    // Whether a subfolder of folder called name is to be entered.
    bool Enters(const sPending& folder, const std::string& name)
    {
        if (IsHidden(name) && !m_Limits.m_Hidden)
            return false;
        if (folder.depth >= m_Limits.m_Depth)
        {
            m_Listing.m_TooDeep = true;
            return false;
        }
        return true;
    }

    void Visit(int dirFd, const sPending& folder, const std::string& name, unsigned char type)
    {
        wxString text;
        if (!ToText(name.c_str(), text))
            return;
        const wxString relative = folder.prefix + text;
        if (type == DT_UNKNOWN)
            type = TypeOf(dirFd, name);
        const sPending sub{folder.path + "/" + name, relative + wxFILE_SEP_PATH, folder.depth + 1};
        if (type == DT_DIR)
        {
            struct stat st;
            if (Enters(folder, name) &&
                ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                m_Seen.insert({st.st_dev, st.st_ino}).second)
                m_Folders.push_back(sub);
        }
        else if (type == DT_LNK && !EndsWithExtension(name.c_str()))
        {
            if (Enters(folder, name))
                m_Links.push_back(sub);
        }
        else if ((type == DT_REG || type == DT_LNK) && EndsWithExtension(name.c_str()))
            AddFile(dirFd, name, relative);
    }

    void AddFile(int dirFd, const std::string& name, const wxString& relative)
    {
        cRafFolder::sEntry entry;
        std::int64_t size = 0;
        const eStart start = ReadStart(dirFd, name.c_str(), entry.m_Header, entry.m_Modified, size);
        if (start == eStart::NOT_A_LAP)
            return;
        entry.m_Readable = start == eStart::LAP;
        entry.m_Complete = !entry.m_Readable || size >= entry.m_Header.m_CompleteSize;
        entry.m_Name = relative.Left(relative.length() - kExtensionLen);
        m_Listing.m_Entries.push_back(std::move(entry));
    }

    static unsigned char TypeOf(int dirFd, const std::string& name)
    {
        struct stat st;
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return DT_UNKNOWN;
        if (S_ISDIR(st.st_mode))
            return DT_DIR;
        if (S_ISLNK(st.st_mode))
            return DT_LNK;
        return S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }

    const cRafFolder::sLimits m_Limits;
    const std::atomic<bool>& m_Stop;
    const cRafFolder::Progress& m_Progress;
    std::set<std::pair<dev_t, ino_t>> m_Seen;
    std::deque<sPending> m_Folders;
    std::deque<sPending> m_Links;
    cRafFolder::sListing m_Listing;
};
} // namespace

cRafFolder::sListing cRafFolder::Walk(const wxString& folder, const sLimits& limits,
                                      const std::atomic<bool>& stop, const Progress& progress)
{
    return cWalker(limits, stop, progress).Walk(std::string(folder.fn_str()));
}

std::vector<cRafFolder::sEntry> cRafFolder::Read(const wxString& folder, const sLimits& limits)
{
    const std::atomic<bool> never(false);
    return Walk(folder, limits, never, Progress()).m_Entries;
}

std::vector<cRafFolder::sEntry> cRafFolder::Read(const wxString& folder)
{
    return Read(folder, sLimits());
}
