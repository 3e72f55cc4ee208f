/*
 * Grows one box around the points added, which Get reads at any time.
 */
#include "cplotbounds.h"

#include "lapdata/physicalrange.h"

#include <algorithm>

void cPlotBounds::Add(float x, float y)
{
    if (!IsPhysical(x) || !IsPhysical(y))
        return;
    if (m_Empty)
    {
        // Replaces the defaults: merged with them, values from 50 to 60 would reach down to -1.
        m_MinX = m_MaxX = x;
        m_MinY = m_MaxY = y;
        m_Empty = false;
        return;
    }
    m_MinX = std::min(m_MinX, x);
    m_MaxX = std::max(m_MaxX, x);
    m_MinY = std::min(m_MinY, y);
    m_MaxY = std::max(m_MaxY, y);
}

void cPlotBounds::Get(float& minX, float& maxX, float& minY, float& maxY) const
{
    minX = m_MinX;
    maxX = m_MaxX;
    minY = m_MinY;
    maxY = m_MaxY;
}
