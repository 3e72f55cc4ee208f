#include "craffolder.h"

#include "util/regularfile.h"

#include <wx/filename.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <utility>

namespace
{
constexpr char kExtension[] = ".raf";
constexpr std::size_t kExtensionLen = sizeof kExtension - 1;

// A folder waiting to be listed: its path on disk and the name prefix of its files.
struct sPending
{
    std::string path;
    wxString prefix;
};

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
eStart ReadStart(int dirFd, const char* name, cRafHeader& header, std::time_t& modified)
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
    std::vector<cRafFolder::sEntry> Walk(const std::string& root)
    {
        struct stat st;
        if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {};
        m_Seen.insert({st.st_dev, st.st_ino});
        m_Folders.push_back({root, wxString()});
        // Real folders first, everywhere in the tree; links only once none is left, so that a
        // link never claims a folder the tree holds itself.
        for (;;)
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
        return std::move(m_Entries);
    }

private:
    void List(const sPending& folder)
    {
        DIR* dir = ::opendir(folder.path.c_str());
        if (dir == nullptr)
            return; // unreadable: passed over
        // Sorted, so that the same tree always lists and links the same way.
        std::vector<std::pair<std::string, unsigned char>> names;
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name, e->d_type);
        std::sort(names.begin(), names.end());
        for (const auto& [name, type] : names)
            Visit(::dirfd(dir), folder, name, type);
        ::closedir(dir);
    }

    void Visit(int dirFd, const sPending& folder, const std::string& name, unsigned char type)
    {
        wxString text;
        if (!ToText(name.c_str(), text))
            return;
        const wxString relative = folder.prefix + text;
        if (type == DT_UNKNOWN)
            type = TypeOf(dirFd, name);
        if (type == DT_DIR)
        {
            struct stat st;
            if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                m_Seen.insert({st.st_dev, st.st_ino}).second)
                m_Folders.push_back({folder.path + "/" + name, relative + wxFILE_SEP_PATH});
        }
        else if (type == DT_LNK && !EndsWithExtension(name.c_str()))
            m_Links.push_back({folder.path + "/" + name, relative + wxFILE_SEP_PATH});
        else if ((type == DT_REG || type == DT_LNK) && EndsWithExtension(name.c_str()))
        {
            cRafFolder::sEntry entry;
            const eStart start = ReadStart(dirFd, name.c_str(), entry.m_Header, entry.m_Modified);
            if (start == eStart::NOT_A_LAP)
                return;
            entry.m_Readable = start == eStart::LAP;
            entry.m_Name = relative.Left(relative.length() - kExtensionLen);
            m_Entries.push_back(std::move(entry));
        }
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

    std::set<std::pair<dev_t, ino_t>> m_Seen;
    std::deque<sPending> m_Folders;
    std::deque<sPending> m_Links;
    std::vector<cRafFolder::sEntry> m_Entries;
};
} // namespace

std::vector<cRafFolder::sEntry> cRafFolder::Read(const wxString& folder)
{
    return cWalker().Walk(std::string(folder.fn_str()));
}
