#include "ceventredirector.h"

cEventRedirector::~cEventRedirector()
{
    // Pop in reverse order so that each handler is on top of its stack when it leaves.
    while (!m_Handlers.empty())
        m_Handlers.pop_back();
}

void cEventRedirector::Redirect(wxWindow* source, wxWindow* target, bool wheel, bool esc)
{
    m_Handlers.push_back(std::make_unique<cEventRedirectorHandler>(source, target, wheel, esc));
}
