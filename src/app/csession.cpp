/*
 * Moves a session between memory and the configuration, the files as entries numbered from 0 with
 * an optional colour each. Reading rebuilds the list through AddFile, which keeps names and
 * colours at matching indexes; writing numbers the list afresh. The watched folder goes through
 * static functions that touch no session state.
 */
#include "csession.h"

#include "ui/settingskeys.h"

#include <wx/config.h>

void cSession::Read(wxConfigBase* config, bool withFiles)
{
    m_Perspective = config->Read(kKeySessionPerspective, wxEmptyString);
    m_Graphs = config->Read(kKeySessionGraphs, wxEmptyString);
    m_Reference = config->Read(kKeySessionReference, wxEmptyString);
    m_Files.Clear();
    m_Colours.clear();
    wxString name;
    // The first missing number ends the list: with files 0, 1 and 3 stored, 3 is not read.
    for (int n = 0; withFiles && config->Read(wxString::Format(kKeySessionFile, n), &name); ++n)
    {
        // A colour the file has none for, or that names no colour, leaves the lap its own.
        const wxString colour = config->Read(wxString::Format(kKeySessionColour, n), wxString());
        AddFile(name, colour.empty() ? wxColour() : wxColour(colour));
    }
}

void cSession::Write(wxConfigBase* config) const
{
    config->Write(kKeySessionPerspective, m_Perspective);
    config->Write(kKeySessionGraphs, m_Graphs);
    if (m_Reference.empty())
        config->DeleteEntry(kKeySessionReference);
    else
        config->Write(kKeySessionReference, m_Reference);
    config->DeleteGroup(kKeySessionFiles);
    for (size_t n = 0; n < m_Files.GetCount(); ++n)
    {
        const int index = static_cast<int>(n);
        config->Write(wxString::Format(kKeySessionFile, index), m_Files[n]);
        const wxColour colour = GetColour(n);
        if (colour.IsOk())
            config->Write(wxString::Format(kKeySessionColour, index),
                          colour.GetAsString(wxC2S_HTML_SYNTAX));
    }
}

void cSession::AddFile(const wxString& name, const wxColour& colour)
{
    // A repeated name keeps its first colour too; names differing in case count as two.
    if (m_Files.Index(name) != wxNOT_FOUND)
        return;
    m_Files.Add(name);
    // Pads for names put into the public m_Files directly: two such names, then one added here,
    // give three colours, the first two invalid.
    m_Colours.resize(m_Files.GetCount());
    m_Colours.back() = colour;
}

wxColour cSession::GetColour(std::size_t n) const
{
    return n < m_Colours.size() ? m_Colours[n] : wxColour();
}

wxString cSession::ReadWatchFolder(wxConfigBase* config)
{
    return config->Read(kKeySessionWatch, wxString());
}

void cSession::WriteWatchFolder(wxConfigBase* config, const wxString& folder)
{
    if (folder.empty())
        config->DeleteEntry(kKeySessionWatch);
    else
        config->Write(kKeySessionWatch, folder);
}
