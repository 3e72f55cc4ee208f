#include "cconfigfile.h"

#include "util/catomicfile.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/tokenzr.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Every message the library logs while it reads the file, kept as lines instead of going to
// the log target of the moment, which before the window is a modal dialog.
class cCaptureLog : public wxLog
{
public:
    cCaptureLog() : m_Old(wxLog::SetActiveTarget(this)) {}
    ~cCaptureLog() override { wxLog::SetActiveTarget(m_Old); }
    wxArrayString m_Lines;

protected:
    void DoLogTextAtLevel(wxLogLevel /*level*/, const wxString& text) override
    {
        m_Lines.Add(text);
    }

private:
    wxLog* m_Old;
};

// The file a path names, through any symbolic links; the path itself when it names nothing yet.
std::string Resolved(const wxString& path)
{
    const std::string name(path.fn_str());
    char buffer[PATH_MAX];
    return ::realpath(name.c_str(), buffer) != nullptr ? std::string(buffer) : name;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

wxString FromFileName(const std::string& name)
{
    return wxString(name.c_str(), *wxConvFileName);
}

wxString ReadText(const wxString& path)
{
    wxString text;
    if (!wxFileExists(path))
        return text;
    // The library's reader takes the file as UTF-8 too; a file it cannot read is left unread, as
    // the library leaves it, and CheckWritable tells why at start.
    wxLogNull quiet;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvAuto());
    return text;
}

bool IsEntry(const wxString& trimmed)
{
    return !trimmed.empty() && trimmed[0] != '#' && trimmed[0] != ';' && trimmed.Find('=') > 0;
}

// The library compares names whatever their case.
wxString KeyOf(const wxString& trimmed)
{
    return trimmed.BeforeFirst('=').Strip(wxString::both).Lower();
}
} // namespace

// The file's text with its repeats dropped, as a stream for the library's reader, and the log
// that catches what the reader says while it reads; both live while the store is built.
struct cConfigFile::sRead
{
    explicit sRead(const wxString& path) : m_Stream(DropRepeats(ReadText(path), m_Dropped)) {}
    wxArrayString m_Dropped;
    wxStringInputStream m_Stream;
    cCaptureLog m_Log;
};

cConfigFile::cConfigFile(const wxString& path) : cConfigFile(path, sRead(path)) {}

cConfigFile::cConfigFile(const wxString& path, sRead&& read)
    : wxFileConfig(read.m_Stream), m_Path(path)
{
    // The library would write the file its own way when the store goes.
    DisableAutoSave();
    m_OnDisk = Text();
    if (!read.m_Dropped.empty())
        m_ReadProblems.Add(wxString::Format("\"%s\" repeats %s; the last of each counts", path,
                                            wxJoin(read.m_Dropped, ',', '\0').Mid(1)));
    for (const wxString& line : read.m_Log.m_Lines)
        m_ReadProblems.Add(wxString::Format("\"%s\": %s", path, line));
}

cConfigFile::~cConfigFile()
{
    Flush();
}

bool cConfigFile::Flush(bool /*currentOnly*/)
{
    const std::string text = Text();
    if (text == m_OnDisk || text == m_Failed)
        return text == m_OnDisk;
    wxString error;
    if (!ReplaceFile(m_Path, text, error))
    {
        m_Failed = text;
        const wxString message =
            wxString::Format("The settings could not be written to %s: %s", m_Path, error);
        if (m_Report)
            m_Report(message);
        else
            std::fprintf(stderr, "trackscope: %s\n", static_cast<const char*>(message.utf8_str()));
        return false;
    }
    m_OnDisk = text;
    m_Failed.clear();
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

wxString cConfigFile::CheckWritable(const wxString& path)
{
    const std::string target = Resolved(path);
    struct stat info;
    if (::stat(target.c_str(), &info) == 0)
    {
        if (S_ISDIR(info.st_mode))
            return wxString::Format("%s is a folder", FromFileName(target));
        if (!S_ISREG(info.st_mode))
            return wxString::Format("%s is not a regular file", FromFileName(target));
        if ((info.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0)
            return wxString::Format("%s is read-only", FromFileName(target));
    }
    // The new content is written beside the old file, then renamed into place.
    const std::string folder = FolderOf(target);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return wxString::Format("the folder %s cannot be written: %s", FromFileName(folder),
                                wxString(std::strerror(errno)));
    return wxString();
}

bool cConfigFile::ReplaceFile(const wxString& path, const std::string& text, wxString& error)
{
    // The folder may let the file be replaced, but a user who took the write permission away
    // from the file meant it to stay as it is.
    struct stat info;
    const std::string target = Resolved(path);
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ((info.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0))
    {
        error = "the file is read-only";
        return false;
    }
    try
    {
        cAtomicFile file(path, 0600);
        // A short write leaves the stream's error set, which the commit reports.
        std::fwrite(text.data(), 1, text.size(), file.GetStream());
        file.Commit();
        return true;
    }
    catch (const cAtomicFile::cError& e)
    {
        error = e.GetReason();
        return false;
    }
}

wxString cConfigFile::DropRepeats(const wxString& text, wxArrayString& dropped)
{
    struct sGroup
    {
        wxString m_Name;
        std::vector<wxString> m_Lines; // the header first, but for the root
    };
    std::vector<sGroup> groups(1);
    std::map<wxString, std::size_t> byName;
    std::size_t current = 0;
    wxArrayString lines = wxSplit(text, '\n', '\0');
    // The last line break ends the last line; it starts none.
    if (!lines.empty() && lines.Last().empty())
        lines.RemoveAt(lines.size() - 1);
    for (const wxString& line : lines)
    {
        const wxString trimmed = wxString(line).Strip(wxString::both);
        if (!trimmed.StartsWith("["))
        {
            groups[current].m_Lines.push_back(line);
            continue;
        }
        const wxString name = trimmed.Mid(1).BeforeLast(']').Strip(wxString::both);
        const wxString key = name.Lower();
        const auto found = byName.find(key);
        if (found != byName.end())
        {
            dropped.Add(wxString::Format(" group [%s]", name));
            current = found->second;
            continue;
        }
        byName[key] = current = groups.size();
        groups.push_back({name, {line}});
    }

    wxString result;
    for (const sGroup& group : groups)
    {
        // From the end: the last of each key stays, where it is.
        std::set<wxString> seen;
        std::vector<bool> keep(group.m_Lines.size(), true);
        const std::size_t first = &group == &groups.front() ? 0 : 1;
        for (std::size_t n = group.m_Lines.size(); n-- > first;)
        {
            const wxString trimmed = wxString(group.m_Lines[n]).Strip(wxString::both);
            if (!IsEntry(trimmed))
                continue;
            if (seen.insert(KeyOf(trimmed)).second)
                continue;
            keep[n] = false;
            const wxString where = group.m_Name.empty() ? wxString() : " in [" + group.m_Name + "]";
            dropped.Add(wxString::Format(" key \"%s\"%s",
                                         trimmed.BeforeFirst('=').Strip(wxString::both), where));
        }
        for (std::size_t n = 0; n < group.m_Lines.size(); ++n)
            if (keep[n])
                result << group.m_Lines[n] << "\n";
    }
    return result;
}

bool cConfigFile::IsLeftoverName(const wxString& name, const wxString& settingsName)
{
    return cAtomicFile::IsTemporaryNameOf(name, settingsName);
}

int cConfigFile::RemoveLeftovers(const wxString& path)
{
    // The writer puts its temporary file beside the file it replaces, where links lead.
    const std::string target = Resolved(path);
    const std::string folder = FolderOf(target);
    const wxString settingsName = FromFileName(target.substr(target.rfind('/') + 1));
    wxDir dir;
    {
        wxLogNull quiet;
        if (!dir.Open(FromFileName(folder)))
            return 0;
    }
    std::vector<std::string> leftovers;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
    {
        if (!IsLeftoverName(name, settingsName))
            continue;
        const std::string file = folder + "/" + std::string(name.fn_str());
        struct stat info;
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid())
            leftovers.push_back(file);
    }
    int removed = 0;
    for (const std::string& file : leftovers)
        removed += ::unlink(file.c_str()) == 0 ? 1 : 0;
    return removed;
}
