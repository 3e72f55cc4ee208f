#pragma once

#include <wx/string.h>

#include <cstddef>

// The arithmetic that turns lap values into numbers for drawing: value ranges, tick steps and
// their labels, and how many samples a curve visits (cPixelMap turns values into pixels). It needs
// no window, so that it can be checked, and fed hostile laps, without a display. Whatever the input
// (infinities, NaN, 1e38, a range of 1e-30), every result is a finite number and every loop it
// drives has a bound.
class cPlotMath
{
public:
    // Widens a range too narrow to draw (equal ends, or ends a float cannot tell apart at their
    // size) by at least 1 on both sides; ends that are not numbers give 0 to 1.
    static void WidenRange(float& min, float& max);
    // Widens a range by a share of itself, so that the values at its ends keep clear of the
    // frame: on both sides, or above only for a range that stands on a floor (the 0 % of a
    // histogram). A range that is empty or would leave the floats stays as it is.
    static void AddHeadroom(float& min, float& max, bool below = true);
    static constexpr double kHeadroom = 0.06;
    // A step of 1, 2 or 5 times a power of ten (25, 250, ... where that reads better) that
    // cuts the visible range into 8 to 20 steps, and a number of sub-divisions, each at least
    // 3 pixels wide or none at all. A range that is not a positive number is taken as 1.
    static void CalcTicks(float range, int pixels, bool integral, float& step, int& subTicks);
    // The step alone, for a positive finite range.
    static float NiceStep(float range);
    // The multiple of step next to v toward zero, where a grid or a ruler starts its walk; 0
    // when either is not a number.
    static double TickStart(double v, double step);
    // Every how many ticks of step, stepPixels apart, a ruler labels so that labels of the given
    // extent along the axis (a gap included) never crowd one another: 1, 2 or 5 times a power of
    // ten (1, 2 or 4 for steps of 25), so that the labels stand on round values, evenly, and 0
    // among them. 1 for a spacing that is no positive number.
    static int LabelStride(double step, double stepPixels, int extent);
    // Whether the tick at v, a multiple of step, is one of every stride-th counted from 0.
    static bool IsLabelledTick(double v, double step, int stride);
    // Enough decimals to tell labels a step apart, 0 to kMaxDecimals.
    static int LabelDecimals(float step);
    static wxString FormatLabel(double value, int decimals);
    // A time in seconds as minutes and seconds, "1:05.3" for 65.3 with one decimal and "1:05"
    // with none; the seconds carry the decimals.
    static wxString FormatTime(double seconds, int decimals);

    // Every how many samples a curve visits to draw about count points over part of a lap:
    // samples over the whole lap of the given span, part the distances from start to end.
    static std::size_t Stride(std::size_t samples, double start, double end, double span,
                              int count);
    static constexpr int kMaxDecimals = 9;
};
