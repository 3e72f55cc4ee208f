#pragma once

#include <wx/string.h>

// A channel of the user's own: a name to choose it by, the unit its values are in (text only,
// shown beside the values) and the expression that computes it from a lap's channels.
class cMathChannel
{
public:
    cMathChannel() = default;
    cMathChannel(const wxString& name, const wxString& unit, const wxString& expression)
        : m_Name(name), m_Unit(unit), m_Expression(expression)
    {
    }

    const wxString& GetName() const { return m_Name; }
    const wxString& GetUnit() const { return m_Unit; }
    const wxString& GetExpression() const { return m_Expression; }

    // The channel as one line of a library file: "name [unit] = expression", the unit left out
    // when there is none.
    wxString ToLine() const;
    // Reads a line written by ToLine; false, with the reason in error, for one that does not
    // have that shape or whose name or unit are not allowed. The expression is not checked.
    static bool FromLine(const wxString& line, cMathChannel& channel, wxString& error);

    // Why a name cannot be a channel's, or empty when it can: a name is a letter then letters,
    // digits or '_', at most kMaxNameLength long, not a built-in channel's name or code in any
    // case ("Speed", "SPD"), and not one of the names an expression already knows, in any case
    // either (channel codes, dist, t, the functions).
    static wxString CheckName(const wxString& name);
    // Why a unit cannot be a channel's, or empty when it can.
    static wxString CheckUnit(const wxString& unit);

    static constexpr std::size_t kMaxNameLength = 32;
    static constexpr std::size_t kMaxUnitLength = 16;

    bool operator==(const cMathChannel& other) const
    {
        return m_Name == other.m_Name && m_Unit == other.m_Unit &&
               m_Expression == other.m_Expression;
    }

private:
    wxString m_Name;
    wxString m_Unit;
    wxString m_Expression;
};
