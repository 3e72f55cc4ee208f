#pragma once

#include <algorithm>
#include <cmath>

// A graph's conversion from values to window pixels, taken once for a whole drawing or search:
// a loop over millions of samples then converts each with one multiplication per axis, and
// exactly as the graph's own XToPixel and YToPixel (and PixelToX and PixelToY the other way) do,
// since they use it too. The curves and the rulers draw with the map their graph gives them.
class cPixelMap
{
public:
    // pixelsX and pixelsY are pixels per value unit, zoom included; offsetX and offsetY move
    // canvas positions to window positions (the view's scroll position, negated).
    cPixelMap(double pixelsX, float minX, int offsetX, double pixelsY, float maxY, int offsetY)
        : m_PixelsX(pixelsX), m_MinX(minX), m_OffsetX(offsetX), m_PixelsY(pixelsY), m_MaxY(maxY),
          m_OffsetY(offsetY)
    {
    }

    int X(float x) const { return ToInt(m_PixelsX * (x - m_MinX)) + m_OffsetX; }
    int Y(float y) const { return ToInt(m_PixelsY * (m_MaxY - y)) + m_OffsetY; }
    // The values at a window column and a window row: the way back, without the truncation.
    float ToX(int px) const { return static_cast<float>((px - m_OffsetX) / m_PixelsX + m_MinX); }
    float ToY(int py) const { return static_cast<float>(m_MaxY - (py - m_OffsetY) / m_PixelsY); }

    bool operator==(const cPixelMap& other) const
    {
        return m_PixelsX == other.m_PixelsX && m_MinX == other.m_MinX &&
               m_OffsetX == other.m_OffsetX && m_PixelsY == other.m_PixelsY &&
               m_MaxY == other.m_MaxY && m_OffsetY == other.m_OffsetY;
    }

    // Truncates toward zero. A value far outside the canvas would overflow an int, so it is
    // held to a billion pixels, which is still off the window; NaN lands on 0.
    static int ToInt(double v)
    {
        if (std::isnan(v))
            return 0;
        return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
    }

private:
    double m_PixelsX;
    float m_MinX;
    int m_OffsetX;
    double m_PixelsY;
    float m_MaxY;
    int m_OffsetY;
};
