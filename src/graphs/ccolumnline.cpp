#include "ccolumnline.h"

#include "crasterimage.h"

#include <algorithm>

namespace
{
// Half the line's width: what it covers either side of the path through its points.
constexpr double kHalf = 0.5;
} // namespace

cColumnLine::cColumnLine(cRasterImage& image) : m_Image(image), m_Width(image.GetSize().x) {}

void cColumnLine::Draw(const std::vector<wxPoint>& points)
{
    if (points.empty())
        return;
    m_Open = false;
    const wxPoint& first = points.front();
    Add(first.x, first.y - kHalf, first.y + kHalf);
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const wxPoint& a = points[i - 1];
        const wxPoint& b = points[i];
        if (a.x == b.x)
            Add(a.x, std::min(a.y, b.y) - kHalf, std::max(a.y, b.y) + kHalf);
        else
            Join(a, b);
    }
    Flush();
}

void cColumnLine::Join(const wxPoint& a, const wxPoint& b)
{
    // Doubles throughout: a point far off the picture stands a billion pixels away.
    const double ax = a.x;
    const double bx = b.x;
    const double slope = (static_cast<double>(b.y) - a.y) / (bx - ax);
    const int step = b.x > a.x ? 1 : -1;
    // Only the columns of the picture, walked from a's end to b's so that a column's parts
    // come one after the other.
    const int low = std::max(std::min(a.x, b.x), 0);
    const int high = std::min(std::max(a.x, b.x), m_Width - 1);
    if (low > high)
        return;
    const int from = step > 0 ? low : high;
    const int to = step > 0 ? high : low;
    for (int x = from;; x += step)
    {
        // The part of the segment over the column, x - 0.5 to x + 0.5.
        const double left = std::max(std::min(ax, bx), x - 0.5);
        const double right = std::min(std::max(ax, bx), x + 0.5);
        const double y0 = a.y + (left - ax) * slope;
        const double y1 = a.y + (right - ax) * slope;
        Add(x, std::min(y0, y1) - kHalf, std::max(y0, y1) + kHalf);
        if (x == to)
            break;
    }
}

void cColumnLine::Add(int x, double top, double bottom)
{
    if (m_Open && x == m_X)
    {
        m_Top = std::min(m_Top, top);
        m_Bottom = std::max(m_Bottom, bottom);
        return;
    }
    Flush();
    m_Open = true;
    m_X = x;
    m_Top = top;
    m_Bottom = bottom;
}

void cColumnLine::Flush()
{
    if (m_Open)
        m_Image.Span(m_X, m_Top, m_Bottom);
    m_Open = false;
}
