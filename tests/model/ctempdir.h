#pragma once

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdlib>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class cTempDir
{
public:
    cTempDir() : cTempDir(wxFileName::GetTempDir()) {}
    // In the folder given: a test that needs a particular file system.
    explicit cTempDir(const wxString& parent)
    {
        std::string templ = (parent + "/tsc-test-XXXXXX").ToStdString();
        const char* made = mkdtemp(templ.data());
        m_Path = made ? wxString(made) : wxString();
    }
    ~cTempDir()
    {
        if (!m_Path.empty())
            wxFileName::Rmdir(m_Path, wxPATH_RMDIR_RECURSIVE);
    }
    cTempDir(const cTempDir&) = delete;
    cTempDir& operator=(const cTempDir&) = delete;

    const wxString& Path() const { return m_Path; }
    // A path inside the folder; the folders on the way are made.
    wxString File(const wxString& relative) const
    {
        const wxFileName name(m_Path + "/" + relative);
        wxFileName::Mkdir(name.GetPath(), 0700, wxPATH_MKDIR_FULL);
        return name.GetFullPath();
    }

private:
    wxString m_Path;
};
