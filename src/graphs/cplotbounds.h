#pragma once

// The extent of a curve's points, as a graph's scales are made from it. A point with a
// coordinate out of any physical range (infinite, NaN, 1e38) is left out: it is still drawn, off
// the window, but it cannot squeeze every other curve of the graph into one line.
class cPlotBounds
{
public:
    void Add(float x, float y);
    bool IsEmpty() const { return m_Empty; }
    // -1 to 1 on both axes while no point was taken.
    void Get(float& minX, float& maxX, float& minY, float& maxY) const;

private:
    bool m_Empty = true;
    float m_MinX = -1.0f;
    float m_MaxX = 1.0f;
    float m_MinY = -1.0f;
    float m_MaxY = 1.0f;
};
