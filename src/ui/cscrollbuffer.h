#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <functional>
#include <vector>

class wxDC;

// What a window shows, kept in a bitmap of the window's size. A paint copies from it; only what
// went stale is drawn again. Scrolling moves the kept pixels, so that only the uncovered strips
// need drawing.
class cScrollBuffer
{
public:
    // Draws the scene into the area of a device context; the context is clipped to the area.
    using tRender = std::function<void(wxDC& dc, const wxRect& area)>;

    // Everything is drawn afresh at the next paint.
    void Invalidate() { m_Valid = false; }
    // Moves the kept pixels right and down; the strips they leave are stale.
    void Scroll(int dx, int dy);
    // Brings the kept pixels up to date for a window of that size, then copies the area onto
    // the device context.
    void Paint(wxDC& dc, const wxSize& size, const wxRect& area, const tRender& render);

    // What the last paint had to draw, in window pixels.
    const std::vector<wxRect>& GetLastDrawn() const { return m_LastDrawn; }
    const wxBitmap& GetBitmap() const { return m_Bitmap; }

private:
    wxBitmap m_Bitmap;
    // Scrolling copies into this one and then swaps the two.
    wxBitmap m_Spare;
    bool m_Valid = false;
    std::vector<wxRect> m_Stale;
    std::vector<wxRect> m_LastDrawn;
};
