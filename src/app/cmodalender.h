#pragma once

#include <functional>

// Ends every modal dialog as if it were cancelled, the innermost first, and then runs a task
// from the program's own event loop, once nothing waits for a dialog any more. Closing the
// window while a dialog's loop still runs would delete what the dialog's caller goes on using;
// this is the way to close it when nobody is there to close the dialogs, as on a termination
// request. Both kinds of dialog are ended: the library's, with their own modal loop, and the
// toolkit's native ones (message boxes, the file chooser), which the library cannot see.
class cModalEnder
{
public:
    // The task answers whether it could be done; if not, it is tried again a moment later.
    explicit cModalEnder(std::function<bool()> task);
    ~cModalEnder();
    cModalEnder(const cModalEnder&) = delete;
    cModalEnder& operator=(const cModalEnder&) = delete;

    // Starts ending the dialogs; a second call while that goes on changes nothing.
    void Start();

private:
    // One dialog at a time, so that each loop ends in the order the loops were entered: the next
    // step comes once the loop of the one just ended has returned. True when the task is done.
    bool Step();
    static int OnTimer(void* self);

    std::function<bool()> m_Task;
    unsigned int m_Timer = 0;
};
