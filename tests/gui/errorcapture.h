#pragma once

#include <wx/string.h>

// This process's standard error while the object lives, kept in a file: what the toolkit writes
// there (its criticals and warnings) can be read back.
class cErrorCapture
{
public:
    cErrorCapture();
    ~cErrorCapture();
    cErrorCapture(const cErrorCapture&) = delete;
    cErrorCapture& operator=(const cErrorCapture&) = delete;

    // Ends the capture and gives what was written.
    wxString Text();

private:
    void Restore();

    wxString m_Path;
    int m_Saved = -1;
};
