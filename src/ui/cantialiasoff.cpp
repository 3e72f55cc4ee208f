/*
 * Acts only where the device context has a graphics context; the destructor sets the default mode,
 * not a remembered one.
 */
#include "cantialiasoff.h"

#include <wx/dc.h>
#include <wx/graphics.h>

cAntialiasOff::cAntialiasOff(wxDC& dc) : m_Gc(dc.GetGraphicsContext())
{
    if (m_Gc != nullptr)
        m_Gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

cAntialiasOff::~cAntialiasOff()
{
    if (m_Gc != nullptr)
        m_Gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
}
