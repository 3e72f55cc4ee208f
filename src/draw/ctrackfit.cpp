#include "ctrackfit.h"

#include "cworldview.h"

#include <algorithm>
#include <cmath>

namespace
{
// Pixel values beyond this would overflow an int once an offset is added; such points lie far
// off the window anyway.
constexpr double kPixelLimit = 1.0e9;

int TruncToPixel(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}
} // namespace

void cTrackFit::Reset()
{
    m_OriginX = 0.0f;
    m_OriginY = 1.0f;
    m_Scale = 1.0f;
    m_OffsetX = kMargin;
    m_OffsetY = kMargin;
}

void cTrackFit::Fit(const wxSize& client, int textHeight, float minX, float maxX, float minY,
                    float maxY, int topHeight)
{
    // A pane squeezed to nothing still gets a positive scale, so the map is never mirrored.
    const int w = std::max(1, client.x - 2 * kMargin);
    const int top = std::max(0, topHeight);
    const int h = std::max(1, client.y - 2 * kMargin - (textHeight + 4) - top);
    m_OriginX = minX;
    m_OriginY = maxY;
    const double rx = static_cast<double>(maxX) - minX;
    const double ry = static_cast<double>(maxY) - minY;
    m_Scale = static_cast<float>(cWorldView::FitScale(wxSize(w, h), rx, ry));
    m_OffsetX = (w - TruncToPixel(rx * m_Scale)) / 2 + kMargin;
    // Centred in the room above the text together with the text's own height: the map sits
    // half a line below the middle of its room.
    m_OffsetY = (h + textHeight - TruncToPixel(ry * m_Scale)) / 2 + kMargin + top;
}

wxPoint cTrackFit::ToScreen(float x, float y) const
{
    return wxPoint(m_OffsetX + TruncToPixel((static_cast<double>(x) - m_OriginX) * m_Scale),
                   TruncToPixel((static_cast<double>(m_OriginY) - y) * m_Scale) + m_OffsetY);
}
