#include "cdockmanager.h"

#include <wx/aui/floatpane.h>
#include <wx/debug.h>

#include <gtk/gtk.h>

namespace
{
// The toolkit's own window behind a top-level window; null, with a failed assertion, on a
// toolkit where there is none, so that a port to another one shows at once where to look.
GtkWindow* ToolkitWindow(wxWindow* window)
{
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    wxCHECK_MSG(widget != nullptr && GTK_IS_WINDOW(widget), nullptr,
                "a top-level window without a GTK window");
    return GTK_WINDOW(widget);
}
} // namespace

wxAuiFloatingFrame* cDockManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane)
{
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    // Asked before the window is first shown: the window manager reads the wish when it maps the
    // window, and without a window manager nothing gives the new window the focus at all.
    if (GtkWindow* window = ToolkitWindow(frame))
        gtk_window_set_focus_on_map(window, FALSE);
    return frame;
}

void cDockManager::RaiseWithoutFocus(wxWindow* window)
{
    // The library's Raise presents the window, which also hands it the keyboard.
    GtkWindow* toolkit = ToolkitWindow(window);
    if (toolkit == nullptr)
        return;
    if (GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(toolkit)))
        gdk_window_raise(shown);
}
