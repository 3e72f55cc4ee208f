#pragma once

#include "ceventredirectorhandler.h"

#include <memory>
#include <vector>

class wxWindow;

using cEventRedirectorHandlerPtrArray = std::vector<std::unique_ptr<cEventRedirectorHandler>>;

// Mix-in for windows that re-route wheel and Escape events of themselves or their children. The
// handlers it made are taken off their windows when it goes, the last registered first.
class cEventRedirector
{
public:
    cEventRedirector() = default;
    virtual ~cEventRedirector();

    cEventRedirector(const cEventRedirector&) = delete;
    cEventRedirector& operator=(const cEventRedirector&) = delete;

    // Among several redirections on one source, the one registered last sees the events first.
    void Redirect(wxWindow* source, wxWindow* target, bool wheel, bool esc);

private:
    cEventRedirectorHandlerPtrArray m_Handlers;
};
