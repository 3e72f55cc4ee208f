#include "cplotmath.h"

#include "cpixelmap.h"

#include "util/global.h"

#include <algorithm>
#include <cmath>
#include <limits>

void cPlotMath::WidenRange(float& min, float& max)
{
    if (!std::isfinite(min) || !std::isfinite(max) || max < min)
    {
        min = 0.0f;
        max = 1.0f;
        return;
    }
    // A float holds about seven digits: two ends closer than this at their size draw as one.
    const double size =
        std::max(std::fabs(static_cast<double>(min)), std::fabs(static_cast<double>(max)));
    const double need = std::max(1e-6, 1e-5 * size);
    if (static_cast<double>(max) - min >= need)
        return;
    const double pad = std::max(1.0, need);
    min = static_cast<float>(min - pad);
    max = static_cast<float>(max + pad);
}

void cPlotMath::AddHeadroom(float& min, float& max, bool below)
{
    const double span = static_cast<double>(max) - min;
    if (!std::isfinite(span) || !(span > 0.0))
        return;
    const double pad = span * kHeadroom;
    const double lo = below ? min - pad : min;
    const double hi = max + pad;
    if (std::fabs(lo) > std::numeric_limits<float>::max() ||
        std::fabs(hi) > std::numeric_limits<float>::max())
        return;
    min = static_cast<float>(lo);
    max = static_cast<float>(hi);
}

float cPlotMath::NiceStep(float range)
{
    // The largest step of 1, 2, 2.5 or 5 times a power of ten that still cuts the range into at
    // least kMinSteps. A 2.5 is taken only where its labels need no decimals of their own (25,
    // 250, ...): 2.5 or 0.25 would need one more than the step's power of ten shows.
    constexpr double kMinSteps = 8.0;
    // Ranges read from floats miss round numbers by a rounding error; they count as reaching them.
    constexpr double kSlack = 1.0 + 1e-6;
    const double target = static_cast<double>(range) / kMinSteps * kSlack;
    double power = std::pow(10.0, std::floor(std::log10(target)));
    if (target >= 10.0 * power)
        power *= 10.0;
    double mantissa = 1.0;
    if (target >= 5.0 * power)
        mantissa = 5.0;
    else if (power >= 10.0 && target >= 2.5 * power)
        mantissa = 2.5;
    else if (target >= 2.0 * power)
        mantissa = 2.0;
    return static_cast<float>(mantissa * power);
}

void cPlotMath::CalcTicks(float range, int pixels, bool integral, float& step, int& subTicks)
{
    // Below this a tenth of the range is no normal float, and its leading digit means nothing.
    constexpr float kMinRange = 1e-30f;
    if (!(range > 0.0f) || !std::isfinite(range))
        range = 1.0f;
    range = std::max(range, kMinRange);
    step = NiceStep(range);
    if (!(step > 0.0f) || !std::isfinite(step))
        step = range;
    // Sub-divisions at round values: tenths of a 1, halves of a 2, fifths of a 25 or a 5.
    const int digit = LeadingDigit(step);
    int n = digit == 1 ? 10 : (digit == 2 ? 2 : 5);
    if (digit == 2 && LeadingDigit(step * 2.0f) == 5)
        n = 5;
    const int perStep = cPixelMap::ToInt(std::max(0, pixels) / (static_cast<double>(range) / step));
    while (3 * n > perStep && n != 1)
    {
        if (n == 4 || n == 6 || n == 10)
            n = 2;
        else
            n = 1;
    }
    if (integral)
    {
        step = std::max(1.0f, std::floor(step));
        if (n > step)
            n = static_cast<int>(step);
    }
    subTicks = n;
}

double cPlotMath::TickStart(double v, double step)
{
    if (!std::isfinite(v) || !(step > 0.0) || !std::isfinite(step))
        return 0.0;
    return v - std::fmod(v, step);
}

int cPlotMath::LabelStride(double step, double stepPixels, int extent)
{
    // Beyond this, a range of a thousandth of a step a pixel, no label would show anyway.
    constexpr int kMaxStride = 1000000;
    if (!(stepPixels > 0.0) || !std::isfinite(stepPixels) || !(step > 0.0) ||
        !std::isfinite(step) || extent <= 0)
        return 1;
    const auto narrow = static_cast<float>(step);
    const bool quarter = LeadingDigit(narrow) == 2 && LeadingDigit(narrow * 2.0f) == 5;
    const int multipliers[] = {1, 2, quarter ? 4 : 5};
    for (int decade = 1; decade <= kMaxStride; decade *= 10)
        for (const int m : multipliers)
            if (decade * m * stepPixels >= extent)
                return decade * m;
    return kMaxStride;
}

bool cPlotMath::IsLabelledTick(double v, double step, int stride)
{
    if (stride <= 1 || !(step > 0.0) || !std::isfinite(v / step))
        return true;
    return std::fmod(std::fabs(std::round(v / step)), static_cast<double>(stride)) == 0.0;
}

int cPlotMath::LabelDecimals(float step)
{
    if (!(step > 0.0f) || !std::isfinite(step))
        return 0;
    const int e = static_cast<int>(std::floor(std::log10(step)));
    return std::clamp(-e, 0, kMaxDecimals);
}

wxString cPlotMath::FormatLabel(double value, int decimals)
{
    return wxString::Format("%.*f", std::clamp(decimals, 0, kMaxDecimals), value);
}

wxString cPlotMath::FormatTime(double seconds, int decimals)
{
    if (!std::isfinite(seconds))
        return FormatLabel(seconds, 0);
    const int places = std::clamp(decimals, 0, kMaxDecimals);
    // Rounded once, to the decimals shown, so that 59.96 reads 1:00.0 and never 0:60.0.
    const double scale = std::pow(10.0, places);
    const double rounded = std::round(std::fabs(seconds) * scale) / scale;
    const double minutes = std::floor(rounded / 60.0);
    const double rest = rounded - minutes * 60.0;
    const wxString sign = seconds < 0.0 && rounded > 0.0 ? "-" : "";
    const int width = places > 0 ? places + 3 : 2;
    return wxString::Format("%s%.0f:%0*.*f", sign, minutes, width, places, rest);
}

std::size_t cPlotMath::Stride(std::size_t samples, double start, double end, double span, int count)
{
    // The share of the samples the range covers: never more than all of them, whatever the
    // track length says, and all of them for a lap without a length.
    double share = static_cast<double>(samples);
    if (span > 0.0 && std::isfinite(span))
    {
        const double part = samples * (end - start) / span;
        if (part >= 0.0 && part < share)
            share = part;
    }
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 1u;
    return std::max<std::size_t>(1, static_cast<std::size_t>(share) / wanted);
}
