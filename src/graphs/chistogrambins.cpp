#include "chistogrambins.h"

#include "lapdata/ccarstate.h"
#include "util/global.h"

#include <algorithm>
#include <cmath>

namespace
{
// Bins for the channel's rule; false when the arithmetic gives no usable step.
bool RuleBins(float lo, float hi, int logType, float& start, float& end, int& count)
{
    if (logType == LOGTYPE_GEAR)
    {
        // One bin per gear, centred on it, from neutral (0) or reverse (-1) up.
        const float first = std::min(0.0f, std::floor(lo));
        const float last = std::max(0.0f, std::ceil(hi));
        start = first - 0.5f;
        end = last + 0.5f;
        count = static_cast<int>(std::min(last - first + 1.0f, 1e6f));
        return true;
    }
    if (lo == hi)
    {
        // A value that never changes (a clutch never touched, a brake never used): one bin
        // around it, as wide as a step for a value of its size.
        const float step = lo != 0.0f ? RoundToLeadingDigit(std::fabs(lo) / 30.0f) : 1.0f;
        start = lo - step / 2.0f;
        end = lo + step / 2.0f;
        count = 1;
        return step > 0.0f && std::isfinite(step);
    }
    float step = 0.0f;
    if (cCarState::HasZeroLine(logType))
    {
        // Symmetric around 0, with one bin centred on 0.
        const float m = std::max(std::fabs(lo), std::fabs(hi));
        step = RoundToLeadingDigit(m / 30.0f);
        if (!(step > 0.0f) || !std::isfinite(step))
            return false;
        float k = std::ceil(m / step) + 0.5f;
        // Rounding may leave the largest value just outside; one bin more on each side.
        if (step * k < m)
            k += 1.0f;
        start = -step * k;
        end = step * k;
        count = static_cast<int>(std::min(2.0f * k, 1e6f));
        return true;
    }
    float first = 0.0f;
    if (lo >= 0.0f)
        step = RoundToLeadingDigit(hi / 60.0f);
    else
    {
        // Values below 0 of a channel counted from 0 (all of them, or a few of a damaged lap):
        // the plain range, on the same kind of step.
        step = RoundToLeadingDigit((hi - lo) / 60.0f);
        first = std::floor(lo / step);
    }
    if (!(step > 0.0f) || !std::isfinite(step))
        return false;
    float last = std::ceil(hi / step);
    if (first * step > lo)
        first -= 1.0f;
    if (last * step < hi)
        last += 1.0f;
    start = first * step;
    end = last * step;
    count = static_cast<int>(std::min(last - first, 1e6f));
    return true;
}
} // namespace

void cHistogramBins::Calc(float lo, float hi, int logType, float& start, float& end, int& count)
{
    if (!std::isfinite(lo) || !std::isfinite(hi))
        lo = hi = 0.0f;
    if (lo > hi)
        std::swap(lo, hi);
    if (RuleBins(lo, hi, logType, start, end, count) && count >= 1 && count <= kMaxBins &&
        std::isfinite(start) && std::isfinite(end) && start < end && start <= lo && end >= hi)
        return;
    // Values so far apart that the steps run out of precision, or gears beyond any gearbox, of
    // a damaged lap: one bin over all of them.
    start = lo;
    end = hi > lo ? hi : lo + 1.0f;
    count = 1;
}

int cHistogramBins::BinOf(float value, float start, float width, int count)
{
    // The largest value falls on the end of the last bin and is counted in it; a value outside
    // the bins (or a width that rounding made useless) still gives a bin inside the array.
    const double bin = std::trunc(static_cast<double>((value - start) / width));
    if (std::isnan(bin))
        return 0;
    return static_cast<int>(std::clamp(bin, 0.0, static_cast<double>(count - 1)));
}
