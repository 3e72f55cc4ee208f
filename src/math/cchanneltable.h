#pragma once

#include <wx/string.h>

#include <memory>

class cMathChannel;
class cMathLibrary;

// Every channel a view offers, by number: the built-in channels of cCarState, then the channels
// of one math library in its order, LOGTYPE_MATH + the channel's place. It answers for both alike
// what a channel is called and in what unit, and which channel a name, a code or a stored setting
// means. A table keeps the library it was made with, which nobody changes: a new library makes a
// new table (the lap manager's, cMgr::GetChannels).
class cChannelTable
{
public:
    // The built-in channels alone.
    cChannelTable();
    explicit cChannelTable(std::shared_ptr<const cMathLibrary> library);

    const cMathLibrary& GetLibrary() const { return *m_Library; }
    // The same library, shared with whoever computes its values away from the window's thread.
    const std::shared_ptr<const cMathLibrary>& GetSharedLibrary() const { return m_Library; }

    // The channels there are: LOGTYPE_MATH and the math channels after it.
    int GetCount() const;
    bool IsMath(int type) const;
    // A math channel's name is its code as well. A type beyond the table has neither.
    wxString GetName(int type) const;
    wxString GetCode(int type) const;
    // The unit of the values cLap gives: "km/h" or "mph", "s", "%" ...; empty for numbers without
    // one (gear, slip ratio). A math channel's is the one its user gave.
    wxString GetUnit(int type) const;
    // The channel of that name or code, -1 for none, found without regard to case, as the
    // expressions find them.
    int FindName(const wxString& name) const;
    int FindCode(const wxString& code) const;
    // The channel a stored setting names by code; Speed for a name a math channel could have but
    // none has (one deleted since), -1 for anything else.
    int FindStored(const wxString& code) const;

private:
    const cMathChannel* GetMath(int type) const;
    int FindMath(const wxString& name) const;

    std::shared_ptr<const cMathLibrary> m_Library;
};
