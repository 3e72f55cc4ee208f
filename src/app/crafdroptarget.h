#pragma once

#include <wx/dnd.h>

#include <functional>

// Accepts RAF files dropped onto the main window and hands each to a callback (the frame queues
// them as if added). Other files are left out: the Add dialog would not have offered them.
class cRafDropTarget : public wxFileDropTarget
{
public:
    using tQueue = std::function<void(const wxString&)>;

    explicit cRafDropTarget(tQueue queue);

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

private:
    tQueue m_Queue;
};
