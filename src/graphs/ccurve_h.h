#pragma once

#include "ccurve.h"

#include <vector>

class cPixelMap;
class wxDC;

// The histogram of one lap's channel over a range of lap distances: for each bin of values the
// share of the samples in the range, in percent. Counting happens in Begin, and is kept for the
// drawings that follow until the range, the bins, the channel or the values read change: a
// repaint of a long lap then costs its bins, not its samples. Next then gives each non-empty bin
// as its top left and its bottom right corner.
class cCurveH : public cCurve
{
public:
    explicit cCurveH(cLap* lap);

    // The bins must cover every value of the lap.
    void SetBins(float start, float end, int count);
    void SetChannel(int log, int wheel);

    // Counts the samples from start to end (those below start passed over, the walk ending at
    // the first beyond end), unless the counting before was of the same; count is ignored.
    void Begin(float start, float end, int count) override;
    bool Next(float& x, float& y) override;
    // Y 0 to 100; X the smallest and largest value of the lap. Values out of any physical range
    // (infinite, NaN, 1e38) have no bin and are not counted: one of them would otherwise squeeze
    // every lap's samples into one bin.
    void UpdateBounds() override;
    // Hatched bars of the bins counted over the range, and the mean marked above them from the
    // top edge, at the pixels of the graph's map.
    void Draw(wxDC& dc, const cPixelMap& map, float start, float end);

    int GetBinCount() const { return m_BinCount; }
    float GetBinStart() const { return m_BinStart; }
    float GetBinEnd() const { return m_BinEnd; }
    // The share of the samples from start to end, in percent, that the fullest bin holds; 0
    // without samples.
    float GetTallestShare(float start, float end);
    // Of the last counting.
    const std::vector<int>& GetBins() const { return m_Bins; }
    int GetCount() const { return m_Count; }
    // Of the last drawing; 0 without samples.
    float GetMean() const { return m_Mean; }

private:
    float GetBinWidth() const;
    // What a counting from start to end depends on.
    std::vector<double> CountingKey(float start, float end) const;
    // From index on, the first bin with a count, or m_BinCount.
    int NextFilledBin(int index) const;

    int m_LogType = 0;
    int m_WheelType = 0;
    std::vector<int> m_Bins;
    int m_BinCount = 0;
    float m_BinStart = 1e20f;
    float m_BinEnd = -1e20f;
    // A float sum of 180000 samples would lose the mean's last digits.
    double m_Sum = 0.0;
    int m_Count = 0;
    float m_Mean = 0.0f;
    int m_Index = 0;
    int m_Phase = 0;
    // What the bins were counted for; empty when they must be counted again.
    std::vector<double> m_CountedKey;
    cReadKey m_CountedRead;
};
