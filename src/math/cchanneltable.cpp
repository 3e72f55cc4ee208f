/*
 * Answers questions about a channel number by sending it either to the math library or to the
 * built-in channels. Numbers from LOGTYPE_MATH up are places in the library, offset by that
 * constant; the private look-ups convert in both directions. Searches try the built-in channels
 * first and the library second.
 */
#include "cchanneltable.h"

#include "cmathchannel.h"
#include "cmathlibrary.h"
#include "lapdata/ccarstate.h"

#include <wx/debug.h>

// An empty library stands in for none, so m_Library is never null and the methods use it
// unchecked.
cChannelTable::cChannelTable() : m_Library(std::make_shared<const cMathLibrary>()) {}

cChannelTable::cChannelTable(std::shared_ptr<const cMathLibrary> library)
    : m_Library(library ? std::move(library) : std::make_shared<const cMathLibrary>())
{
}

int cChannelTable::GetCount() const
{
    // With 3 math channels the last valid type is LOGTYPE_MATH + 2.
    return LOGTYPE_MATH + static_cast<int>(m_Library->GetChannels().size());
}

bool cChannelTable::IsMath(int type) const
{
    return type >= LOGTYPE_MATH && type < GetCount();
}

const cMathChannel* cChannelTable::GetMath(int type) const
{
    return IsMath(type) ? &m_Library->GetChannels()[static_cast<std::size_t>(type - LOGTYPE_MATH)]
                        : nullptr;
}

wxString cChannelTable::GetName(int type) const
{
    wxASSERT(type < GetCount());
    if (const cMathChannel* math = GetMath(type))
        return math->GetName();
    // A type that is neither math nor below LOGTYPE_LAST gets an empty string.
    return type < LOGTYPE_LAST ? cCarState::GetLogName(type) : wxString();
}

wxString cChannelTable::GetCode(int type) const
{
    wxASSERT(type < GetCount());
    if (const cMathChannel* math = GetMath(type))
        return math->GetName();
    return type < LOGTYPE_LAST ? cCarState::GetLogCode(type) : wxString();
}

wxString cChannelTable::GetUnit(int type) const
{
    wxASSERT(type < GetCount());
    if (const cMathChannel* math = GetMath(type))
        return math->GetUnit();
    return type < LOGTYPE_LAST ? cCarState::GetLogUnit(type) : wxString();
}

int cChannelTable::FindName(const wxString& name) const
{
    const int type = cCarState::FindLogName(name);
    return type >= 0 ? type : FindMath(name);
}

int cChannelTable::FindCode(const wxString& code) const
{
    const int type = cCarState::FindLogCode(code);
    return type >= 0 ? type : FindMath(code);
}

int cChannelTable::FindMath(const wxString& name) const
{
    const int index = m_Library->FindIndex(name);
    return index >= 0 ? LOGTYPE_MATH + index : -1;
}

int cChannelTable::FindStored(const wxString& code) const
{
    const int type = FindCode(code);
    if (type >= 0)
        return type;
    // A well-formed name that matches nothing falls back to Speed; one such as "2x", which begins
    // with a digit, gives -1.
    return cMathChannel::CheckName(code).empty() ? LOGTYPE_SPEED : -1;
}
