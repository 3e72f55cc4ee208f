#include "cconfigfile.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The temporary file: closed, and removed unless it became the settings file.
class cTempFile
{
public:
    cTempFile(int fd, std::string path) : m_Fd(fd), m_Path(std::move(path)) {}
    cTempFile(const cTempFile&) = delete;
    cTempFile& operator=(const cTempFile&) = delete;
    ~cTempFile()
    {
        Close();
        if (!m_Renamed)
            ::unlink(m_Path.c_str());
    }
    bool Close()
    {
        const bool ok = m_Fd < 0 || ::close(m_Fd) == 0;
        m_Fd = -1;
        return ok;
    }
    bool RenameTo(const std::string& target)
    {
        m_Renamed = ::rename(m_Path.c_str(), target.c_str()) == 0;
        return m_Renamed;
    }

private:
    int m_Fd;
    std::string m_Path;
    bool m_Renamed = false;
};

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Where the file really is: a symbolic link to it stays a link.
std::string Target(const wxString& path)
{
    const std::string name(path.fn_str());
    char resolved[PATH_MAX];
    return ::realpath(name.c_str(), resolved) != nullptr ? std::string(resolved) : name;
}

// The rename reaches the disk with the folder that holds the file.
void SyncFolder(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

cConfigFile::cConfigFile(const wxString& path)
    : wxFileConfig(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE),
      m_Path(path)
{
    // The library would write the file its own way when the store goes.
    DisableAutoSave();
    m_OnDisk = Text();
}

cConfigFile::~cConfigFile()
{
    Flush();
}

bool cConfigFile::Flush(bool /*currentOnly*/)
{
    const std::string text = Text();
    if (text == m_OnDisk)
        return true;
    wxString error;
    if (!ReplaceFile(m_Path, text, error))
    {
        wxLogError("The settings could not be written to %s: %s", m_Path, error);
        return false;
    }
    m_OnDisk = text;
    return true;
}

std::string cConfigFile::Text()
{
    // The text the library would write, from the same writer.
    wxMemoryOutputStream stream;
    Save(stream);
    std::string text(stream.GetLength(), '\0');
    stream.CopyTo(text.data(), text.size());
    return text;
}

bool cConfigFile::ReplaceFile(const wxString& path, const std::string& text, wxString& error)
{
    const std::string target = Target(path);
    // Beside the old file, so that the rename stays on one file system and is one step.
    std::string name = target + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
    {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    cTempFile temp(fd, name);
    struct stat old;
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0 || !temp.Close() ||
        !temp.RenameTo(target))
    {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    SyncFolder(target);
    return true;
}
