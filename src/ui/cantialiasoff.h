#pragma once

class wxDC;
class wxGraphicsContext;

// Turns smoothing off on a device context for as long as it lives, so that a shape drawn again
// over itself (to erase it in the background colour, or to invert it back) covers exactly the
// same pixels.
class cAntialiasOff
{
public:
    explicit cAntialiasOff(wxDC& dc);
    ~cAntialiasOff();
    cAntialiasOff(const cAntialiasOff&) = delete;
    cAntialiasOff& operator=(const cAntialiasOff&) = delete;

private:
    wxGraphicsContext* m_Gc;
};
