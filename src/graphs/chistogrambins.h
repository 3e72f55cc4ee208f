#pragma once

// How a histogram cuts a channel's values into bins: the arithmetic alone, without a window, so
// that any value a lap file can hold gives a bounded number of bins and a bin inside them.
class cHistogramBins
{
public:
    static constexpr int kMaxBins = 200;

    // The bins for values from lo to hi of a channel: one-digit steps from 0 up, or symmetric
    // around 0 for a signed channel, one bin per gear for Gear; for values below 0 of an
    // unsigned channel the plain range on the same steps; one bin around a constant value.
    // Never more than kMaxBins, start < end, both finite, covering lo and hi when they are
    // finite.
    static void Calc(float lo, float hi, int logType, float& start, float& end, int& count);
    // The bin, 0 … count − 1, that holds value among count bins of the given width from start.
    static int BinOf(float value, float start, float width, int count);
};
