/*
 * Passes each dropped file with the extension "raf", in any letter case, to the callback; the drop
 * counts as accepted if one matched.
 */
#include "crafdroptarget.h"

#include <wx/filename.h>

cRafDropTarget::cRafDropTarget(tQueue queue) : m_Queue(std::move(queue)) {}

bool cRafDropTarget::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& fileNames)
{
    bool any = false;
    for (const wxString& name : fileNames)
    {
        if (!wxFileName(name).GetExt().IsSameAs("raf", false))
            continue;
        m_Queue(name);
        any = true;
    }
    return any;
}
