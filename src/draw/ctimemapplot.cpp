#include "ctimemapplot.h"

#include "analysis/ccornerreport.h"
#include "ctrackfit.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"

#include <algorithm>
#include <cmath>

namespace
{
// The slope of the time difference is taken over this many metres either side of a point, so
// that the jitter of the recorded times does not speckle the line.
constexpr float kSlopeHalfWindow = 15.0f;
// Below this gain or loss per metre at full scale (half a millisecond a metre, about 1 % at
// 180 km/h) laps that are nearly the same are not painted in full red and green.
constexpr double kMinSlopeScale = 0.0005;
// The coloured line, thicker inside the track selection as the plain line is darker there.
constexpr int kTimePenWidth = 2;
constexpr int kTimeSelectedPenWidth = 4;
// How far a corner's name stands from its apex, away from the middle of the map.
constexpr double kCornerNameGap = 8.0;
const wxColour kGainColour(0, 160, 0);
const wxColour kEvenColour(230, 200, 0);
const wxColour kLossColour(220, 0, 0);

unsigned char Blend(unsigned char from, unsigned char to, double t)
{
    return static_cast<unsigned char>(std::lround(from + (to - from) * t));
}
} // namespace

wxColour cTimeMapPlot::TimeSlopeColour(double slope, double fullScale)
{
    const double t =
        fullScale > 0.0 && std::isfinite(slope) ? std::clamp(slope / fullScale, -1.0, 1.0) : 0.0;
    const wxColour& to = t < 0.0 ? kGainColour : kLossColour;
    const double f = std::fabs(t);
    return wxColour(Blend(kEvenColour.Red(), to.Red(), f),
                    Blend(kEvenColour.Green(), to.Green(), f),
                    Blend(kEvenColour.Blue(), to.Blue(), f));
}

void cTimeMapPlot::Make(const cLap& lap, const cLap& reference, float length,
                        const std::vector<sTrackCorner>& corners)
{
    m_Stretches.clear();
    m_Names.clear();
    const std::size_t count = lap.GetStateCount();
    const std::size_t step = count / kMaxSegments + 1;
    m_Stretches.reserve(count / step + 1);
    double largest = 0.0;
    for (std::size_t i = 0; i < count; i += step)
    {
        const cCarState* s = lap.GetState(i);
        const float d = s->GetDistance();
        if (!std::isfinite(d))
            continue;
        // The slope over a window inside the lap: d(time difference) / d(distance).
        const float from = std::clamp(d - kSlopeHalfWindow, 0.0f, std::max(length, 0.0f));
        const float to = std::clamp(d + kSlopeHalfWindow, 0.0f, std::max(length, 0.0f));
        double slope = 0.0;
        if (to - from > 1.0f)
            slope = (cCornerReport::DeltaAt(lap, reference, to) -
                     cCornerReport::DeltaAt(lap, reference, from)) /
                    (to - from);
        if (!std::isfinite(slope))
            slope = 0.0;
        largest = std::max(largest, std::fabs(slope));
        m_Stretches.push_back({s->GetX(), s->GetY(), d, slope});
    }
    m_Scale = std::max(largest, kMinSlopeScale);
    for (const sTrackCorner& corner : corners)
    {
        float x = 0.0f;
        float y = 0.0f;
        lap.GetPositionAt(corner.m_Apex, x, y);
        m_Names.push_back({corner.m_Name, x, y});
    }
}

void cTimeMapPlot::Draw(cCanvas& canvas, const cTrackFit& fit, float selStart, float selEnd) const
{
    for (std::size_t i = 1; i < m_Stretches.size(); ++i)
    {
        const sStretch& a = m_Stretches[i - 1];
        const sStretch& b = m_Stretches[i];
        const bool selected = selStart <= b.m_Distance && b.m_Distance <= selEnd;
        canvas.SetPen({TimeSlopeColour((a.m_Slope + b.m_Slope) * 0.5, m_Scale),
                       selected ? kTimeSelectedPenWidth : kTimePenWidth, cCanvas::DASH_NONE});
        canvas.DrawLine(fit.ToScreen(a.m_X, a.m_Y), fit.ToScreen(b.m_X, b.m_Y));
    }

    // The reference's corners named beside their apexes on the lap drawn.
    const wxSize client = canvas.GetSize();
    const double midX = client.x * 0.5;
    const double midY = client.y * 0.5;
    for (const sCornerName& name : m_Names)
    {
        const wxPoint apex = fit.ToScreen(name.m_X, name.m_Y);
        // Outwards from the middle of the map, where the line is not.
        double dx = apex.x - midX;
        double dy = apex.y - midY;
        const double norm = std::hypot(dx, dy);
        dx = norm > 0.0 ? dx / norm : 0.0;
        dy = norm > 0.0 ? dy / norm : -1.0;
        const wxSize text = canvas.GetTextExtent(name.m_Name);
        const int cx = static_cast<int>(std::lround(apex.x + dx * (kCornerNameGap + text.x * 0.5)));
        const int cy = static_cast<int>(std::lround(apex.y + dy * (kCornerNameGap + text.y * 0.5)));
        // Inside the picture, even beside an apex at its edge.
        const int left = std::clamp(cx - text.x / 2, 0, std::max(0, client.x - text.x));
        const int top = std::clamp(cy - text.y / 2, 0, std::max(0, client.y - text.y));
        canvas.DrawText(name.m_Name, wxPoint(left, top));
    }
}
