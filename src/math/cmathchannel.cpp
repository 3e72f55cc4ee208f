#include "cmathchannel.h"

#include "lapdata/ccarstate.h"
#include "cmathexpr.h"

namespace
{
bool IsNameChar(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The built-in channel whose name or code the name is, in any case, or -1. The channel lists
// and stored layouts find built-in channels first and by either, without regard to case, so a
// math channel of such a name could never be chosen.
int ClashingBuiltIn(const wxString& name)
{
    for (int type = LOGTYPE_FIRST; type < LOGTYPE_LAST; ++type)
        if (name.CmpNoCase(cCarState::GetLogName(type)) == 0 ||
            name.CmpNoCase(cCarState::GetLogCode(type)) == 0)
            return type;
    return -1;
}
} // namespace

wxString cMathChannel::ToLine() const
{
    wxString line = m_Name;
    if (!m_Unit.empty())
        line += " [" + m_Unit + "]";
    return line + " = " + m_Expression;
}

bool cMathChannel::FromLine(const wxString& line, cMathChannel& channel, wxString& error)
{
    const int equals = line.Find('=');
    if (equals == wxNOT_FOUND)
    {
        error = "no '=' between the name and the expression";
        return false;
    }
    wxString head = line.Left(equals).Trim(true).Trim(false);
    const wxString expression = line.Mid(equals + 1).Trim(true).Trim(false);
    wxString unit;
    const int open = head.Find('[');
    if (open != wxNOT_FOUND)
    {
        if (!head.EndsWith("]"))
        {
            error = "the unit's ']' is missing";
            return false;
        }
        unit = head.Mid(open + 1, head.length() - open - 2).Trim(true).Trim(false);
        head = head.Left(open).Trim(true);
    }
    error = CheckName(head);
    if (error.empty())
        error = CheckUnit(unit);
    if (error.empty() && expression.empty())
        error = "the expression is empty";
    if (!error.empty())
        return false;
    channel = cMathChannel(head, unit, expression);
    return true;
}

wxString cMathChannel::CheckName(const wxString& name)
{
    if (name.empty())
        return "A name is needed";
    if (name.length() > kMaxNameLength)
        return wxString::Format("The name '%s' is too long (at most %d characters)",
                                name.Left(kMaxNameLength) + "...", int(kMaxNameLength));
    const wxUniChar first = name[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return wxString::Format("The name '%s' must begin with a letter", name);
    for (const wxUniChar c : name)
        if (!IsNameChar(c))
            return wxString::Format("The name '%s' may hold only letters, digits and '_'", name);
    // The names an expression knows are all in lower case: one written so is the expression's,
    // one written otherwise rather a built-in channel's name ("Speed") or code ("SPD").
    const bool reserved = cMathExpr::IsReservedName(name);
    if (reserved && name == name.Lower())
        return wxString::Format("The name '%s' is taken by a built-in channel or function", name);
    const int builtIn = ClashingBuiltIn(name);
    if (builtIn >= 0)
        return wxString::Format("The name '%s' is taken by the built-in channel %s (%s)", name,
                                cCarState::GetLogName(builtIn), cCarState::GetLogCode(builtIn));
    if (reserved)
        return wxString::Format("The name '%s' is taken by a built-in channel or function", name);
    return wxString();
}

wxString cMathChannel::CheckUnit(const wxString& unit)
{
    if (unit.length() > kMaxUnitLength)
        return wxString::Format("The unit is too long (at most %d characters)",
                                int(kMaxUnitLength));
    for (const wxUniChar c : unit)
        if (c == '[' || c == ']' || c == '=' || c < ' ')
            return "The unit may not hold '[', ']', '=' or control characters";
    return wxString();
}
