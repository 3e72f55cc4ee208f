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

double cWorldView::FitScale(const wxSize& room, double width, double height)
{
    const double w = std::max(1, room.x);
    const double h = std::max(1, room.y);
    if (width > 0.0 && height > 0.0)
        return std::min(w / width, h / height);
    if (width > 0.0)
        return w / width;
    if (height > 0.0)
        return h / height;
    return 1.0;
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

bool cWorldView::SetZoomAt(double zoom, const wxPoint& pixel)
{
    // The middle of the pixel, as offsets from the window's centre: it stays where it is.
    const double dx = pixel.x - m_Size.x / 2 + 0.5;
    const double dy = pixel.y - m_Size.y / 2 + 0.5;
    const double before = GetPixelsPerMetre();
    const double x = GetCentreX() + dx / before;
    const double y = GetCentreY() - dy / before;
    if (!SetZoom(zoom))
        return false;
    const double after = GetPixelsPerMetre();
    SetCentre(x - dx / after, y + dy / after);
    return true;
}

void cWorldView::FitTo(double minX, double maxX, double minY, double maxY, int margin)
{
    const wxSize room(m_Size.x - 2 * margin, m_Size.y - 2 * margin);
    m_Zoom = ClampZoom(FitScale(room, maxX - minX, maxY - minY) / m_Scale);
    SetCentre(minX + (maxX - minX) / 2.0, minY + (maxY - minY) / 2.0);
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
