#include "cconfigfile.h"

#include "util/catomicfile.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdio>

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
