#include "ctexttable.h"

#include <algorithm>
#include <cmath>

namespace
{
// How far the largest gain or loss takes a cell from white.
constexpr int kMaxTint = 110;
constexpr double kNoDelta = 0.0005;
} // namespace

wxColour cTextTable::DeltaBackground(double delta, double largest)
{
    if (!std::isfinite(delta) || std::fabs(delta) < kNoDelta || !(largest > 0.0))
        return wxColour(255, 255, 255);
    const auto tint = static_cast<unsigned char>(
        std::lround(kMaxTint * std::min(1.0, std::fabs(delta) / largest)));
    const auto rest = static_cast<unsigned char>(255 - tint);
    return delta > 0.0 ? wxColour(255, rest, rest) : wxColour(rest, 255, rest);
}
