#pragma once

#include <wx/string.h>

// The one exception type of the program: it carries the final text the user reads.
class cException
{
public:
    explicit cException(const wxString& message);
    cException(const wxString& format, const wxString& arg);
    cException(const wxString& format, int arg);
    virtual ~cException();

    const wxString& GetMessage() const { return m_Message; }

private:
    wxString m_Message;
};
