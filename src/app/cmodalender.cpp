#include "cmodalender.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <utility>

namespace
{
// Time for an ended dialog's loop to return before the next step looks again.
constexpr unsigned int kStepMs = 20;

bool IsOpenModalDialog(GtkWindow* window)
{
    return GTK_IS_DIALOG(window) && gtk_widget_get_visible(GTK_WIDGET(window)) &&
           gtk_window_get_modal(window);
}

// The toolkit's dialogs, shown and modal: message boxes run by the toolkit's own loop, and the
// file chooser, whose answer the library turns into its own Cancel. Of several, one that no
// other is shown over, which is the innermost.
bool EndNativeDialog()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* innermost = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next)
    {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (!IsOpenModalDialog(window))
            continue;
        bool covered = false;
        for (GList* other = windows; other != nullptr && !covered; other = other->next)
            covered = IsOpenModalDialog(GTK_WINDOW(other->data)) &&
                      gtk_window_get_transient_for(GTK_WINDOW(other->data)) == window;
        if (!covered)
            innermost = window;
    }
    g_list_free(windows);
    if (innermost == nullptr)
        return false;
    // As when the window manager closes it: every caller takes that for a Cancel.
    gtk_dialog_response(GTK_DIALOG(innermost), GTK_RESPONSE_DELETE_EVENT);
    return true;
}

// The library's own modal dialogs: the one shown last is the innermost.
bool EndLibraryDialog()
{
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
    {
        auto* dialog = dynamic_cast<wxDialog*>(*it);
        if (dialog != nullptr && dialog->IsModal())
        {
            dialog->EndModal(wxID_CANCEL);
            return true;
        }
    }
    return false;
}
} // namespace

cModalEnder::cModalEnder(std::function<bool()> task) : m_Task(std::move(task)) {}

cModalEnder::~cModalEnder()
{
    if (m_Timer != 0)
        g_source_remove(m_Timer);
}

void cModalEnder::Start()
{
    if (m_Timer != 0 || Step())
        return;
    m_Timer = g_timeout_add(kStepMs, &cModalEnder::OnTimer, this);
}

int cModalEnder::OnTimer(void* self)
{
    auto* ender = static_cast<cModalEnder*>(self);
    if (!ender->Step())
        return G_SOURCE_CONTINUE;
    ender->m_Timer = 0;
    return G_SOURCE_REMOVE;
}

bool cModalEnder::Step()
{
    // A native dialog's loop runs inside whatever opened it, so it is ended first.
    if (EndNativeDialog() || EndLibraryDialog())
        return false;
    // Called from a loop inside another one: a dialog's loop that is still returning, or a wait
    // of some other kind; the task waits until the program's own loop is the only one.
    if (g_main_depth() > 1)
        return false;
    return m_Task();
}
