#pragma once

#include <wx/string.h>

#include <cstddef>
#include <deque>
#include <utility>

class wxConfigBase;

// The notices already given about a file, remembered across runs: a notice that stays true of a
// file (its track path does not fit it) is said once, not again each time a session brings the
// file back. Only the most recent are kept, so that the settings stay small.
class cNoticeMemory
{
public:
    static constexpr std::size_t kMostKept = 100;

    // True the first time the notice is given about the file; it is remembered from then on.
    bool IsNew(const wxString& file, const wxString& notice);

    void ReadSettings(wxConfigBase* config);
    void WriteSettings(wxConfigBase* config) const;

private:
    // The oldest first.
    std::deque<std::pair<wxString, wxString>> m_Said;
};
