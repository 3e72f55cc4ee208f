#include "cbenchframe.h"

#include "app/capp.h"
#include "app/cmainframe.h"

namespace benchframe
{
cMainFrame* StartDefault()
{
    wxGetApp().StartInstance(wxString());
    cMainFrame* frame = wxGetApp().GetMainFrame();
    // The built-in presets come first, "Default" before them all.
    frame->ApplyPreset(0);
    return frame;
}
} // namespace benchframe
