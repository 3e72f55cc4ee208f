/*
 * Settles the message text at construction, so a catcher only reads it.
 */
#include "cexception.h"

// Not a format: percent signs stay literal.
cException::cException(const wxString& message) : m_Message(message) {}

cException::cException(const wxString& format, const wxString& arg)
    : m_Message(wxString::Format(format, arg))
{
}

// The format's one specifier must take an int, as %d does.
cException::cException(const wxString& format, int arg) : m_Message(wxString::Format(format, arg))
{
}

cException::~cException() = default;
