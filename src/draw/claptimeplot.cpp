/*
 * Draws a session's lap times as a chart and finds the lap under a position in it. MakeFrame comes
 * first on every path: it checks that there is something to draw and fixes the plot area and value
 * range, from which the frame's X and Y turn lap numbers and seconds into pixels. Draw then layers
 * axes, lines and points, while HitTest goes through GetPoint. Both compute the frame afresh from
 * the size given, so a hit test matches the picture only when it is passed the size that was
 * drawn.
 */
#include "claptimeplot.h"

#include "analysis/csessionanalysis.h"

#include <algorithm>
#include <cmath>

namespace
{
// Room for the time labels left of the plot and the lap numbers below it.
constexpr int kLeft = 64, kRight = 16, kTop = 10, kBottom = 22;
// Fewer pixels than this leave no plot to draw.
constexpr int kMinPlot = 20;
// A target rather than an exact count, because NiceStep rounds the step up to a round number.
constexpr int kTimeTicks = 5;

// A time in seconds as a racer reads it: 1:41.36.
wxString Clock(double seconds)
{
    if (!std::isfinite(seconds))
        return wxString();
    // Rounding to whole hundredths before splitting lets the carry reach the minutes: 59.999 s
    // becomes 6000 hundredths and reads 1:00.00, not 0:60.00.
    const long hundredths = std::lround(seconds * 100.0);
    return wxString::Format("%ld:%02ld.%02ld", hundredths / 6000, (hundredths / 100) % 60,
                            hundredths % 100);
}

// A step of 1, 2 or 5 times a power of ten that gives about count ticks over the range.
double NiceStep(double range, int count)
{
    // The range must be above zero for the logarithm; MakeFrame's padding sees to that. For a
    // range of 4.4 and 5 ticks, raw is 0.88 and power 0.1; 0.1, 0.2 and 0.5 are all too small, so
    // the step becomes 1.
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10.0 * power;
}

cCanvas::sPen Pen(const wxColour& colour, int width = 1, cCanvas::eDash dash = cCanvas::DASH_NONE)
{
    return {colour, width, dash};
}
} // namespace

wxColour cLapTimePlot::GroupColour(std::size_t group)
{
    static const unsigned char kPalette[][3] = {
        {31, 119, 180}, {255, 127, 14},  {44, 160, 44},   {214, 39, 40},  {148, 103, 189},
        {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207}};
    // The colours repeat after the tenth group: group 10 looks like group 0.
    const auto& c = kPalette[group % (sizeof kPalette / sizeof kPalette[0])];
    return wxColour(c[0], c[1], c[2]);
}

int cLapTimePlot::sFrame::X(double number) const
{
    // Lap 1 maps to the left end and lap m_Laps to the right, with a single lap in the middle to
    // avoid dividing by zero. kHitRadius pixels stay free at both ends so that the outer points
    // and the ring round the fastest fit inside the frame.
    const double f = m_Laps > 1 ? (number - 1.0) / static_cast<double>(m_Laps - 1) : 0.5;
    return m_Plot.x + kHitRadius +
           static_cast<int>(std::lround(f * (m_Plot.width - 2 * kHitRadius)));
}

int cLapTimePlot::sFrame::Y(double seconds) const
{
    // Pixels grow downwards, so slower laps lie higher. The clamp lets a value outside the range,
    // such as an end of the trend line, go at most a tenth of the height beyond the plot.
    const double f = (seconds - m_MinTime) / (m_MaxTime - m_MinTime);
    return m_Plot.GetBottom() -
           static_cast<int>(std::lround(std::clamp(f, -0.1, 1.1) * m_Plot.height));
}

bool cLapTimePlot::MakeFrame(const wxSize& size, sFrame& frame) const
{
    if (m_Analysis == nullptr)
        return false;
    // A chart 100 pixels wide leaves 100 - 64 - 16 = 20 for the plot, which is just enough.
    frame.m_Plot = wxRect(kLeft, kTop, size.x - kLeft - kRight, size.y - kTop - kBottom);
    if (frame.m_Plot.width < kMinPlot || frame.m_Plot.height < kMinPlot)
        return false;
    bool any = false;
    double low = 0.0, high = 0.0;
    for (const cSessionAnalysis::sLap& lap : m_Analysis->GetLaps())
    {
        // Lap times are in milliseconds, and zero or less means untimed. Such a lap does not
        // affect the range but still counts in m_Laps, so it keeps its place on the axis as a gap.
        if (lap.m_LapTime <= 0)
            continue;
        const double t = lap.m_LapTime / 1000.0;
        low = any ? std::min(low, t) : t;
        high = any ? std::max(high, t) : t;
        any = true;
    }
    if (!any)
        return false;
    const cSessionAnalysis::sSummary& summary = m_Analysis->GetSummary();
    if (summary.m_HasIdeal)
        low = std::min(low, summary.m_IdealTime);
    // A little room above and below; a session of one time gets a second either way.
    const double pad = std::max(0.05 * (high - low), high - low < 1e-3 ? 1.0 : 0.0);
    // Times from 100 to 104 s give a pad of 0.2 and a range of 99.8 to 104.2; a session of nothing
    // but 100 s laps gets 99 to 101. The maximum thus stays above the minimum, which Y divides by.
    frame.m_MinTime = low - pad;
    frame.m_MaxTime = high + pad;
    frame.m_Laps = m_Analysis->GetLaps().size();
    return true;
}

bool cLapTimePlot::GetPoint(std::size_t lap, const wxSize& size, wxPoint& point) const
{
    sFrame frame;
    if (!MakeFrame(size, frame) || lap >= m_Analysis->GetLaps().size())
        return false;
    const cSessionAnalysis::sLap& row = m_Analysis->GetLaps()[lap];
    if (row.m_LapTime <= 0)
        return false;
    point = wxPoint(frame.X(row.m_Number), frame.Y(row.m_LapTime / 1000.0));
    return true;
}

int cLapTimePlot::HitTest(const wxPoint& at, const wxSize& size) const
{
    int best = -1;
    // Distances are compared squared. Starting one above the squared radius lets a point exactly
    // kHitRadius pixels away still count; of two equally near points the earlier lap wins.
    int bestDistance = kHitRadius * kHitRadius + 1;
    for (std::size_t lap = 0; m_Analysis != nullptr && lap < m_Analysis->GetLaps().size(); ++lap)
    {
        wxPoint p;
        if (!GetPoint(lap, size, p))
            continue;
        const int d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = static_cast<int>(lap);
        }
    }
    return best;
}

void cLapTimePlot::Draw(cCanvas& canvas) const
{
    canvas.Clear(wxColour(255, 255, 255));
    sFrame frame;
    if (!MakeFrame(canvas.GetSize(), frame))
    {
        canvas.SetTextColour(wxColour(0, 0, 0));
        canvas.DrawText(m_Analysis != nullptr ? "No lap time to draw." : "", wxPoint(kLeft, kTop));
        return;
    }
    // The order matters: the points come last so that they cover the lines. All three rely on
    // MakeFrame having succeeded, as they use m_Analysis without a null check.
    DrawAxes(canvas, frame);
    DrawLines(canvas, frame);
    DrawPoints(canvas, frame);
}

void cLapTimePlot::DrawAxes(cCanvas& canvas, const sFrame& frame) const
{
    canvas.SetPen(Pen(wxColour(220, 220, 220)));
    canvas.SetTextColour(wxColour(80, 80, 80));
    const double step = NiceStep(frame.m_MaxTime - frame.m_MinTime, kTimeTicks);
    // Starts at the first multiple of the step inside the range, so labels are round times: from
    // 99.8 with a step of 1 the first is 100.
    for (double t = std::ceil(frame.m_MinTime / step) * step; t <= frame.m_MaxTime; t += step)
    {
        const int y = frame.Y(t);
        canvas.DrawLine(wxPoint(frame.m_Plot.x, y), wxPoint(frame.m_Plot.GetRight(), y));
        const wxString label = Clock(t);
        const wxSize extent = canvas.GetTextExtent(label);
        canvas.DrawText(label, wxPoint(frame.m_Plot.x - extent.x - 4, y - extent.y / 2));
    }
    // Lap numbers, thinned out to what fits.
    const std::size_t every = std::max<std::size_t>(
        1, frame.m_Laps * 30 / static_cast<std::size_t>(std::max(1, frame.m_Plot.width)) + 1);
    // Allows about 30 pixels a label: 40 laps on a 600 pixel plot give 1200 / 600 + 1 = 3, so laps
    // 1, 4, 7 and so on are numbered.
    for (std::size_t n = 1; n <= frame.m_Laps; n += every)
    {
        const wxString label = wxString::Format("%zu", n);
        const wxSize extent = canvas.GetTextExtent(label);
        canvas.DrawText(label, wxPoint(frame.X(static_cast<double>(n)) - extent.x / 2,
                                       frame.m_Plot.GetBottom() + 4));
    }
    canvas.SetPen(Pen(wxColour(128, 128, 128)));
    canvas.SetFill(wxNullColour);
    canvas.DrawRectangle(frame.m_Plot);
}

void cLapTimePlot::DrawLines(cCanvas& canvas, const sFrame& frame) const
{
    const cSessionAnalysis::sSummary& summary = m_Analysis->GetSummary();
    if (summary.m_HasIdeal)
    {
        canvas.SetPen(Pen(wxColour(0, 150, 0), 1, cCanvas::DASH_SHORT));
        const int y = frame.Y(summary.m_IdealTime);
        canvas.DrawLine(wxPoint(frame.m_Plot.x, y), wxPoint(frame.m_Plot.GetRight(), y));
        canvas.SetTextColour(wxColour(0, 120, 0));
        canvas.DrawText("ideal",
                        wxPoint(frame.m_Plot.GetRight() - canvas.GetTextExtent("ideal").x - 4,
                                y - canvas.GetCharHeight()));
    }
    std::vector<wxPoint> rolling;
    double firstCounted = 0.0, lastCounted = 0.0;
    for (std::size_t lap = 0; lap < m_Analysis->GetLaps().size(); ++lap)
    {
        double mean = 0.0;
        // Laps without a rolling mean are left out, and the line runs straight across them.
        if (!m_Analysis->GetRollingMean(lap, mean))
            continue;
        const double number = m_Analysis->GetLaps()[lap].m_Number;
        // Has to come before the point is added, as the empty list marks the first lap. The trend
        // line below spans the same first and last laps.
        if (rolling.empty())
            firstCounted = number;
        lastCounted = number;
        rolling.emplace_back(frame.X(number), frame.Y(mean));
    }
    canvas.SetPen(Pen(wxColour(150, 150, 150), 2));
    canvas.DrawLines(rolling);
    if (summary.m_HasTrend)
    {
        canvas.SetPen(Pen(wxColour(40, 40, 40), 1, cCanvas::DASH_LONG));
        // The trend is in seconds per lap, counted from lap number 0: an intercept of 102 and a
        // trend of -0.1 give 101 s at lap 10.
        const auto at = [&](double n) { return summary.m_TrendIntercept + summary.m_Trend * n; };
        canvas.DrawLine(wxPoint(frame.X(firstCounted), frame.Y(at(firstCounted))),
                        wxPoint(frame.X(lastCounted), frame.Y(at(lastCounted))));
    }
}

void cLapTimePlot::DrawPoints(cCanvas& canvas, const sFrame& frame) const
{
    const std::vector<cSessionAnalysis::sLap>& laps = m_Analysis->GetLaps();
    for (std::size_t lap = 0; lap < laps.size(); ++lap)
    {
        const cSessionAnalysis::sLap& row = laps[lap];
        if (row.m_LapTime <= 0)
            continue;
        const wxPoint p(frame.X(row.m_Number), frame.Y(row.m_LapTime / 1000.0));
        const wxColour colour = GroupColour(row.m_Group);
        // An illegal lap is hollow: it is there, but the simulator did not take it.
        const bool hollow = row.m_Validity == VALIDITY_ILLEGAL;
        canvas.SetPen(Pen(colour, 2));
        // White rather than no fill, so that the lines underneath do not show through a hollow
        // point.
        canvas.SetFill(hollow ? wxColour(255, 255, 255) : colour);
        canvas.DrawCircle(p, kPointRadius);
        // m_Fastest is an index into the laps, not a lap number; a negative one matches no lap.
        // The ring is drawn without fill to leave the point visible, and pen and fill are set anew
        // for the next lap.
        if (static_cast<int>(lap) == m_Analysis->GetSummary().m_Fastest)
        {
            canvas.SetPen(Pen(wxColour(0, 0, 0)));
            canvas.SetFill(wxNullColour);
            canvas.DrawCircle(p, kPointRadius + 3);
        }
    }
}
