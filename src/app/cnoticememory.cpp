/*
 * Keeps pairs of file and notice in a queue, new ones at the back and the oldest dropped from the
 * front, and stores them as numbered settings.
 */
#include "cnoticememory.h"

#include "ui/settingskeys.h"

#include <wx/config.h>

#include <algorithm>

bool cNoticeMemory::IsNew(const wxString& file, const wxString& notice)
{
    const std::pair<wxString, wxString> entry(file, notice);
    if (std::find(m_Said.begin(), m_Said.end(), entry) != m_Said.end())
        return false;
    m_Said.push_back(entry);
    while (m_Said.size() > kMostKept)
        m_Said.pop_front();
    return true;
}

void cNoticeMemory::ReadSettings(wxConfigBase* config)
{
    m_Said.clear();
    wxString file;
    wxString notice;
    // Stops at the first number lacking either key, so the numbers must run from 0 without gaps.
    for (int n = 0; m_Said.size() < kMostKept &&
                    config->Read(wxString::Format(kKeyNoticeFile, n), &file) &&
                    config->Read(wxString::Format(kKeyNoticeText, n), &notice);
         ++n)
        m_Said.emplace_back(file, notice);
}

void cNoticeMemory::WriteSettings(wxConfigBase* config) const
{
    // Cleared first, or entries of a longer earlier list would remain behind the new ones.
    config->DeleteGroup(kKeyNotices);
    int n = 0;
    for (const auto& [file, notice] : m_Said)
    {
        config->Write(wxString::Format(kKeyNoticeFile, n), file);
        config->Write(wxString::Format(kKeyNoticeText, n), notice);
        ++n;
    }
}
