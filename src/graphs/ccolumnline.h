#pragma once

#include <wx/gdicmn.h>

#include <vector>

class cRasterImage;

// A line one pixel wide through points given in pixels, drawn as what it covers of each pixel
// column: one span a column, from the highest to the lowest point the line passes within the
// column, half a pixel more at either end. Where a span ends inside a pixel, the pixel is mixed
// with what lies under it by how much is covered, so that slopes and ends look smooth while a
// flat or an upright line stays sharp. A distance graph's line has about four points a column,
// which makes this cost what its columns cost, however many samples stand behind them.
class cColumnLine
{
public:
    explicit cColumnLine(cRasterImage& image);
    cColumnLine(const cColumnLine&) = delete;
    cColumnLine& operator=(const cColumnLine&) = delete;

    // The line through the points in the picture's colour; a single point lights its pixel.
    void Draw(const std::vector<wxPoint>& points);

private:
    // What the line covers of column x from top to bottom joins the span under way when it is
    // of the same column, and else ends that one.
    void Add(int x, double top, double bottom);
    void Flush();
    // The columns from a to b, the span of the segment over each.
    void Join(const wxPoint& a, const wxPoint& b);

    cRasterImage& m_Image;
    int m_Width;
    bool m_Open = false;
    int m_X = 0;
    double m_Top = 0.0;
    double m_Bottom = 0.0;
};
