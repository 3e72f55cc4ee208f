/*
 * Keeps the picture in a bitmap, so that scrolling moves pixels and only uncovered strips are
 * rendered again. Scroll shifts the bitmap and gathers those strips in m_Stale; the next Paint
 * renders them through the callback, then copies the requested area to the device context.
 */
#include "cscrollbuffer.h"

#include <wx/dcmemory.h>

#include <cstdlib>
#include <utility>

void cScrollBuffer::Scroll(int dx, int dy)
{
    if (!m_Valid || (dx == 0 && dy == 0))
        return;
    const wxSize size = m_Bitmap.GetSize();
    if (std::abs(dx) >= size.x || std::abs(dy) >= size.y)
    {
        m_Valid = false;
        return;
    }
    if (!m_Spare.IsOk() || m_Spare.GetSize() != size)
        m_Spare.Create(size, m_Bitmap.GetDepth());
    {
        // A bitmap copied onto itself overlapping would read pixels it has already overwritten.
        wxMemoryDC from;
        from.SelectObjectAsSource(m_Bitmap);
        wxMemoryDC to(m_Spare);
        to.Blit(dx, dy, size.x, size.y, &from, 0, 0);
    }
    // Both memory contexts are gone by now, so neither bitmap is still selected; the old picture
    // becomes the next spare.
    std::swap(m_Bitmap, m_Spare);

    const wxRect whole(wxPoint(0, 0), size);
    std::vector<wxRect> stale;
    // Regions still undrawn from earlier scrolls must move with the picture.
    for (wxRect r : m_Stale)
    {
        r.Offset(dx, dy);
        r.Intersect(whole);
        if (!r.IsEmpty())
            stale.push_back(r);
    }
    if (dx > 0)
        stale.emplace_back(0, 0, dx, size.y);
    else if (dx < 0)
        stale.emplace_back(size.x + dx, 0, -dx, size.y);
    // The corner both strips share is drawn once.
    const int left = dx > 0 ? dx : 0;
    // For 100 by 80 pixels, dx 10 and dy -5 leave strips of 10 by 80 at (0, 0) and 90 by 5 at (10,
    // 75).
    const int width = size.x - std::abs(dx);
    if (dy > 0)
        stale.emplace_back(left, 0, width, dy);
    else if (dy < 0)
        stale.emplace_back(left, size.y + dy, width, -dy);
    m_Stale = std::move(stale);
}

void cScrollBuffer::Paint(wxDC& dc, const wxSize& size, const wxRect& area, const tRender& render)
{
    m_LastDrawn.clear();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!m_Bitmap.IsOk() || m_Bitmap.GetSize() != size)
    {
        m_Bitmap.Create(size);
        m_Valid = false;
    }
    if (!m_Valid)
    {
        m_Stale.assign(1, wxRect(wxPoint(0, 0), size));
        m_Valid = true;
    }
    if (!m_Stale.empty())
    {
        wxMemoryDC memory(m_Bitmap);
        for (const wxRect& r : m_Stale)
        {
            memory.SetClippingRegion(r);
            render(memory, r);
            // Clipping regions intersect, so one left set would cut into the next.
            memory.DestroyClippingRegion();
        }
        m_LastDrawn = std::move(m_Stale);
        m_Stale.clear();
    }
    wxMemoryDC memory;
    memory.SelectObjectAsSource(m_Bitmap);
    dc.Blit(area.GetPosition(), area.GetSize(), &memory, area.GetPosition());
}
