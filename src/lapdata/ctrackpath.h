#pragma once

#include "util/cfile.h"
#include "util/cobjchecker.h"

#include <wx/string.h>

#include <vector>

// The simulator's outline of a track configuration: for every node along the track the two edge
// points of the drivable surface, and the node at the start/finish line.
class cTrackPath : public cFile
{
public:
    cTrackPath() = default;
    ~cTrackPath() override = default;

    // True when the whole file was read.
    bool Load(const wxString& path);

    int GetNodeCount() const { return m_NodeCount; }
    // As read from the file; may lie outside 0..count-1, see HasFinishLine().
    int GetFinishIndex() const { return m_FinishIndex; }
    // False when the finish index names no node: then there is no start/finish line to draw.
    bool HasFinishLine() const { return m_FinishIndex >= 0 && m_FinishIndex < m_NodeCount; }

    const float* GetLeftX() const { return m_LeftX.data(); }
    const float* GetLeftY() const { return m_LeftY.data(); }
    const float* GetRightX() const { return m_RightX.data(); }
    const float* GetRightY() const { return m_RightY.data(); }

    // The box around every edge point of the road; a point with a coordinate out of any physical
    // range is left out. False when none is left.
    bool GetBounds(float& minX, float& maxX, float& minY, float& maxY) const;

    cObjChecker m_PtrChecker;

private:
    int m_NodeCount = 0;
    int m_FinishIndex = 0;
    std::vector<float> m_LeftX;
    std::vector<float> m_LeftY;
    std::vector<float> m_RightX;
    std::vector<float> m_RightY;
};
