#include "csession.h"

#include "ui/settingskeys.h"

#include <wx/config.h>

void cSession::Read(wxConfigBase* config, bool withFiles)
{
    m_Perspective = config->Read(kKeySessionPerspective, wxEmptyString);
    m_Graphs = config->Read(kKeySessionGraphs, wxEmptyString);
    m_Files.Clear();
    wxString name;
    for (int n = 0; withFiles && config->Read(wxString::Format(kKeySessionFile, n), &name); ++n)
        m_Files.Add(name);
}

void cSession::Write(wxConfigBase* config) const
{
    config->Write(kKeySessionPerspective, m_Perspective);
    config->Write(kKeySessionGraphs, m_Graphs);
    config->DeleteGroup(kKeySessionFiles);
    for (size_t n = 0; n < m_Files.GetCount(); ++n)
        config->Write(wxString::Format(kKeySessionFile, static_cast<int>(n)), m_Files[n]);
}
