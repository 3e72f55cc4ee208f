#include "cworldview.h"

#include <cstdlib>

namespace
{
// Far below what an int holds, far beyond any window.
constexpr int kMaxPan = 1 << 24;
} // namespace

float cWorldView::ClampZoom(double zoom)
{
    if (std::isnan(zoom))
        return 1.0f;
    // Clamped while still a double: a float cannot hold every value a settings file may give.
    return static_cast<float>(
        std::clamp(zoom, static_cast<double>(kMinZoom), static_cast<double>(kMaxZoom)));
}

void cWorldView::SetCentre(double x, double y)
{
    m_CentreX = x;
    m_CentreY = y;
    m_PanX = 0;
    m_PanY = 0;
}

bool cWorldView::SetZoom(double zoom)
{
    const float clamped = ClampZoom(zoom);
    if (clamped == m_Zoom)
        return false;
    // The pans were pixels of the old zoom: they become part of the centre first.
    SetCentre(GetCentreX(), GetCentreY());
    m_Zoom = clamped;
    return true;
}

void cWorldView::Pan(int dx, int dy)
{
    const long long panX = static_cast<long long>(m_PanX) + dx;
    const long long panY = static_cast<long long>(m_PanY) + dy;
    if (std::llabs(panX) < kMaxPan && std::llabs(panY) < kMaxPan)
    {
        m_PanX = static_cast<int>(panX);
        m_PanY = static_cast<int>(panY);
        return;
    }
    // Far enough to overflow in time: the pan becomes part of the centre.
    const double s = GetPixelsPerMetre();
    SetCentre(m_CentreX - panX / s, m_CentreY + panY / s);
}

cClipRect cWorldView::ToOffsets(const wxRect& rect, double margin) const
{
    // Pixel column c covers offsets from c - W/2 up to the next column.
    const double left = rect.x - m_Size.x / 2 - margin;
    const double top = rect.y - m_Size.y / 2 - margin;
    return cClipRect(left, top, left + rect.width + 2 * margin, top + rect.height + 2 * margin);
}
