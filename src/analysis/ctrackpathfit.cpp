#include "ctrackpathfit.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "lapdata/ctrackpath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// One node of the road: the middle of its surface and half its width.
struct sNode
{
    double x, y, half;
};

std::vector<sNode> RoadOf(const cTrackPath& path)
{
    std::vector<sNode> road;
    for (int i = 0; i < path.GetNodeCount(); ++i)
    {
        const double lx = path.GetLeftX()[i], ly = path.GetLeftY()[i];
        const double rx = path.GetRightX()[i], ry = path.GetRightY()[i];
        road.push_back({(lx + rx) / 2.0, (ly + ry) / 2.0, std::hypot(rx - lx, ry - ly) / 2.0});
    }
    return road;
}

// How far the point lies off the surface between two nodes, whose width changes evenly from one
// to the other; 0 on it.
double OffRoad(const sNode& a, const sNode& b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double off = std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
    return std::max(0.0, off - (a.half + t * (b.half - a.half)));
}

bool OnRoad(const std::vector<sNode>& road, double x, double y)
{
    // A single node is a round patch of road.
    if (road.size() == 1)
        return OffRoad(road[0], road[0], x, y) <= cTrackPathFit::kNearRoad;
    for (std::size_t i = 0; i + 1 < road.size(); ++i)
        if (OffRoad(road[i], road[i + 1], x, y) <= cTrackPathFit::kNearRoad)
            return true;
    return false;
}
} // namespace

double cTrackPathFit::ShareOnRoad(const cTrackPath& path, const cLap& lap)
{
    const std::vector<sNode> road = RoadOf(path);
    const std::size_t count = lap.GetStateCount();
    if (road.empty() || count == 0)
        return 0.0;
    const std::size_t judged = std::min(count, kMaxSamples);
    std::size_t on = 0;
    for (std::size_t k = 0; k < judged; ++k)
    {
        // From the first sample to the last, evenly by index.
        const std::size_t i = judged == 1 ? 0 : k * (count - 1) / (judged - 1);
        const cCarState& s = *lap.GetState(i);
        // A position that is no number lies on no road.
        if (OnRoad(road, s.GetX(), s.GetY()))
            ++on;
    }
    return static_cast<double>(on) / static_cast<double>(judged);
}

bool cTrackPathFit::Fits(const cTrackPath& path, const cLap& lap)
{
    return ShareOnRoad(path, lap) >= kMinShare;
}
