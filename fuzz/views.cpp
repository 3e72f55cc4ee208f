// The views' arithmetic on hostile laps: each input is loaded as a lap, as the lap target does,
// and every channel with every wheel selector is walked as a distance curve draws it, over the
// whole lap and over ranges taken from the input's last bytes, against the distance and against
// the lap's time in lap (the time axis); its bounds make a graph's ranges,
// scales, ticks and labels, and its points become pixels; its values are cut into a histogram's
// bins; the lap's positions go through the driving line's world-to-window transform and the
// track map's fit; its corners are found and measured into the corner report, whose every
// figure must be finite and whose texts (the coach's line, the CSV) must show no NaN or
// infinity; and it makes a session with a lap of a plain set-up, whose every figure, text and
// CSV is held to the same, and whose ideal lap is never slower than the fastest. Nothing may be
// undefined (the float-to-int conversions included), no walk may run past its bound, and every
// label must be a number.

#include "fuzzlap.h"
#include "graphs/cdistanceseries.h"
#include "graphs/chistogrambins.h"
#include "graphs/cplotbounds.h"
#include "graphs/cpixelmap.h"
#include "graphs/cplotmath.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clapclock.h"
#include "analysis/ccornerfinder.h"
#include "analysis/ccornerreport.h"
#include "analysis/csessionanalysis.h"
#include "analysis/csteerrange.h"
#include "lapdata/clap.h"
#include "model/lapformats.h"
#include "lapdata/lapranges.h"
#include "lapdata/physicalrange.h"
#include "draw/ctrackfit.h"
#include "draw/cworldview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The grid and ruler loops of a graph stop after this many steps.
constexpr int kMaxSteps = 10000;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

float FloatAt(const std::uint8_t* data, std::size_t size, std::size_t fromEnd)
{
    float v = 0.0f;
    if (size >= fromEnd)
        std::memcpy(&v, data + size - fromEnd, sizeof v);
    return v;
}

// The latest time in lap a clock may give: a first sample at most a day into its lap, and the
// most samples a file holds 10 ms apart after it.
constexpr double kLatestTime =
    cLapClock::kMaxLapTime / 1000.0 + 180000 * cLapClock::kSampleInterval;

// A label is digits with an optional sign and point (and a time's colon): never "inf", "nan", a
// broken format or the forty digits of a time of years.
void CheckLabel(const wxString& text, bool time)
{
    Check(!text.empty() && text.length() < (time ? 32 : 64));
    for (const wxUniChar c : text)
        Check((c >= '0' && c <= '9') || c == '-' || c == '.' || (time && c == ':'));
}

// One axis as a graph makes it: the range of the bounds, widened, its ticks for a window of the
// given pixels at the given zoom, and the labels a ruler would write along it (as minutes and
// seconds on a time axis).
void Axis(float min, float max, int pixels, float zoom, bool integral, bool time = false)
{
    cPlotMath::WidenRange(min, max);
    cPlotMath::AddHeadroom(min, max, zoom < 2.0f);
    Check(std::isfinite(min) && std::isfinite(max) && min < max);
    const double scale = pixels / (static_cast<double>(max) - min);
    const cPixelMap map(scale * zoom, min, 0, scale * zoom, max, 0);
    float step = 0.0f;
    int subTicks = 0;
    cPlotMath::CalcTicks((max - min) / zoom, pixels, integral, step, subTicks);
    Check(std::isfinite(step) && step > 0.0f && subTicks >= 1 && subTicks <= 10);
    const int decimals = cPlotMath::LabelDecimals(step);
    const int stride = cPlotMath::LabelStride(step, scale * zoom * step, 17);
    Check(stride >= 1 && stride <= 1000000);
    double v = cPlotMath::TickStart(min, step) - step;
    int n = 0;
    for (; n < kMaxSteps; ++n)
    {
        // Labels (slow to format) are checked at the start; every tick's pixel is computed.
        if (n < 3)
        {
            const double at = std::fabs(v) < 2e-6 ? 0.0 : v;
            CheckLabel(time ? cPlotMath::FormatTime(at, decimals)
                            : cPlotMath::FormatLabel(at, decimals),
                       time);
        }
        // A tick is labelled or not, whatever its value.
        (void)cPlotMath::IsLabelledTick(v, step, stride);
        if (map.X(static_cast<float>(v)) > pixels * zoom)
            break;
        v += step;
    }
    Check(n < kMaxSteps);
}

void Walk(cDistanceSeries& series, std::size_t samples, float start, float end, int count,
          cPlotBounds& bounds)
{
    if (!(end > start))
        return;
    series.Begin(start, end, count);
    const cPixelMap map(400.0 / (static_cast<double>(end) - start), start, -7, 1e3, 0.0f, 3);
    float x = 0.0f;
    float y = 0.0f;
    std::size_t points = 0;
    while (series.Next(x, y))
    {
        Check(++points <= samples + 1);
        bounds.Add(x, y);
        (void)map.X(x);
        (void)map.Y(y);
    }
}

void Channel(const cLap& lap, int log, int wheel, float start, float end)
{
    cDistanceSeries series(&lap);
    series.SetChannel(log, wheel);
    const float length = series.GetLength();
    Check(IsPhysical(length) && length > 0.0f);
    cPlotBounds bounds;
    Walk(series, lap.GetStateCount(), 0.0f, length, 10000, bounds);
    Walk(series, lap.GetStateCount(), start, end, 200, bounds);
    series.SetDeltaLap(&lap);
    Walk(series, lap.GetStateCount(), 0.0f, length, 3, bounds);
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bounds.Get(minX, maxX, minY, maxY);
    Check(IsPhysical(minX) && IsPhysical(maxX) && IsPhysical(minY) && IsPhysical(maxY));
    const bool integral = log == LOGTYPE_GEAR;
    Axis(std::min(0.0f, minX), std::max(length, maxX), 400, 1.0f, false);
    Axis(minY, maxY, 150, 1.0f, integral);
    Axis(minY, maxY, 3, 100.0f, integral);
}

// The same channel against the lap's time in lap, over the whole lap and over the input's
// range read as seconds: every X a time the clock can give, never before the line nor of years.
void TimeAxis(const cLap& lap, int log, int wheel, float start, float end)
{
    cDistanceSeries series(&lap, log, wheel, nullptr, true);
    Check(series.IsTimeAxis());
    const float length = series.GetLength();
    Check(length >= 0.0f && length <= kLatestTime);
    cPlotBounds bounds;
    Walk(series, lap.GetStateCount(), 0.0f, length, 10000, bounds);
    Walk(series, lap.GetStateCount(), start, end, 200, bounds);
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bounds.Get(minX, maxX, minY, maxY);
    Check(bounds.IsEmpty() || (minX >= 0.0f && maxX <= kLatestTime));
    for (const float d : {0.0f, lap.GetState(0)->m_Distance, GetViewLength(lap)})
    {
        const float x = series.ToAxis(d);
        Check(x >= 0.0f && x <= kLatestTime);
        (void)series.ToDistance(x);
    }
    Axis(0.0f, std::max(length, maxX), 400, 1.0f, false, true);
    Axis(0.0f, std::max(length, maxX), 3, 100.0f, false, true);
}

// The histogram of the channel: bins over its physical values (as the curve's bounds take them),
// every value in a bin inside the array, at most the bins a histogram may have.
void Histogram(const cLap& lap, int log, int wheel)
{
    float lo = 1e20f;
    float hi = -1e20f;
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
    {
        const float v = lap.GetState(i)->GetValue(log, wheel);
        if (IsPhysical(v))
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (lo > hi)
        lo = hi = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    int count = 0;
    cHistogramBins::Calc(lo, hi, log, start, end, count);
    Check(count >= 1 && count <= cHistogramBins::kMaxBins);
    Check(std::isfinite(start) && std::isfinite(end) && start < end && start <= lo && end >= hi);
    const float width = (end - start) / static_cast<float>(count);
    for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
    {
        const float v = lap.GetState(i)->GetValue(log, wheel);
        if (!IsPhysical(v))
            continue;
        const int bin = cHistogramBins::BinOf(v, start, width, count);
        Check(bin >= 0 && bin < count);
    }
}

// The track map: the lap's box fitted into a normal pane and one squeezed to nothing, every
// position to a pixel.
void TrackFit(const cLap& lap)
{
    // Without room above, and with room for two lines of a caption, more than the pane squeezed
    // to nothing has.
    for (const int top : {0, 26})
        for (const wxSize client : {wxSize(250, 250), wxSize(1, 1)})
        {
            cTrackFit fit;
            fit.Fit(client, 14, lap.GetMinX(), lap.GetMaxX(), lap.GetMinY(), lap.GetMaxY(), top);
            Check(std::isfinite(fit.GetScale()) && fit.GetScale() > 0.0f);
            for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
            {
                const cCarState* s = lap.GetState(i);
                (void)fit.ToScreen(s->GetX(), s->GetY());
            }
        }
}

// The driving line: the lap's positions through the world-to-window transform at both zoom
// limits, centred on the lap's first sample, then fitted to the lap's box and zoomed about a
// pixel; the zoom stays a number within its limits.
void WorldView(const cLap& lap)
{
    cWorldView view;
    view.SetClientSize(wxSize(300, 200));
    const cCarState* first = lap.GetState(0);
    view.SetCentre(first->GetX(), first->GetY());
    const auto project = [&lap, &view]
    {
        for (std::size_t i = 0; i < lap.GetStateCount(); ++i)
        {
            const cCarState* s = lap.GetState(i);
            (void)view.ToWindow(s->GetX(), s->GetY());
        }
    };
    for (const float zoom : {cWorldView::kMinZoom, cWorldView::kMaxZoom})
    {
        view.SetZoom(zoom);
        view.Pan(1 << 23, -(1 << 23));
        project();
    }
    // The pane fits only a box within any physical range.
    const float box[4] = {lap.GetMinX(), lap.GetMaxX(), lap.GetMinY(), lap.GetMaxY()};
    if (!std::all_of(std::begin(box), std::end(box), IsPhysical))
        return;
    view.FitTo(box[0], box[1], box[2], box[3], 8);
    view.SetZoomAt(view.GetZoom() * 1.25, wxPoint(299, 0));
    Check(view.GetZoom() >= cWorldView::kMinZoom && view.GetZoom() <= cWorldView::kMaxZoom);
    Check(std::isfinite(view.GetCentreX()) && std::isfinite(view.GetCentreY()));
    project();
}
// A text of the report: no NaN or infinity written out.
void CheckText(const wxString& text)
{
    const wxString lower = text.Lower();
    Check(lower.Find("nan") == wxNOT_FOUND && lower.Find("inf") == wxNOT_FOUND);
}

// The corner report with the lap as its reference: corners in track order, each figure finite,
// the segments adding up to the lap, and its texts free of anything but numbers.
void Corners(const cLap& lap)
{
    const cCornerFinder finder(lap);
    float last = -kPhysicalLimit;
    for (const sTrackCorner& corner : finder.GetCorners())
    {
        Check(IsPhysical(corner.m_Start) && IsPhysical(corner.m_End) && IsPhysical(corner.m_Apex));
        Check(last <= corner.m_Start && corner.m_Start <= corner.m_Apex &&
              corner.m_Apex <= corner.m_End);
        last = corner.m_End;
    }
    Check(finder.GetCorners().empty() != finder.GetStatus().empty());

    cCornerReport report;
    report.Compute(lap, {&lap});
    Check(report.GetCornerCount() == finder.GetCorners().size());
    for (std::size_t c = 0; c < report.GetCornerCount(); ++c)
    {
        const cCornerReport::sCornerLap& cell = report.Get(c, 0);
        for (const float v : {cell.m_Apex, cell.m_Brake, cell.m_Throttle, cell.m_EntrySpeed,
                              cell.m_MinSpeed, cell.m_ExitSpeed})
            Check(IsPhysical(v));
        Check(std::isfinite(cell.m_Time) && cell.m_Delta == 0.0);
        double spread = 0.0;
        (void)report.GetBrakeSpread(c, spread);
        Check(std::isfinite(spread));
    }
    for (std::size_t l = 0; l < report.GetLapCount(); ++l)
    {
        Check(std::isfinite(report.GetLapTime(l)) && report.GetLapDelta(l) == 0.0);
        // A lap time is the sum of the segments: it needs a time in each.
        for (std::size_t c = 0; c < report.GetCornerCount(); ++c)
            Check(!report.HasLapTime(l) || report.HasTime(c, l));
        CheckText(report.GetCoachLine(l, false));
        CheckText(report.GetCoachLine(l, true));
    }
    Check(std::isfinite(cCornerReport::DeltaAt(lap, lap, GetViewLength(lap))));
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    Check(out != nullptr);
    WriteCornerCsv(report, out, false);
    std::fclose(out);
    CheckText(wxString::FromUTF8(text, size));
    std::free(text);
}

std::string Written(void (*write)(const cSessionAnalysis&, std::FILE*), const cSessionAnalysis& a)
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    Check(out != nullptr);
    write(a, out);
    std::fclose(out);
    std::string written(text, size);
    std::free(text);
    return written;
}

// The hostile lap in a session, twice (the second passed over by the report as the same lap),
// with every figure finite, every text a number, and the ideal lap no slower than the fastest.
void Session(const cLap& lap)
{
    for (const bool legalOnly : {false, true})
    {
        cSessionAnalysis a;
        cSessionAnalysis::sOptions options;
        options.m_LegalOnly = legalOnly;
        Check(a.Compute({&lap, &lap}, options));
        const cSessionAnalysis::sSummary& s = a.GetSummary();
        for (const double v :
             {s.m_IdealTime, s.m_IdealGap, s.m_BestMean, s.m_Spread, s.m_Trend, s.m_TrendIntercept})
            Check(std::isfinite(v));
        Check(!s.m_HasIdeal || s.m_IdealGap <= 0.0);
        for (const cSessionAnalysis::sCorner& c : a.GetCorners())
            for (const double v : {c.m_Best, c.m_Mean, c.m_Spread, c.m_MeanLoss, c.m_BrakeSpread,
                                   c.m_MinSpeedSpread})
                Check(std::isfinite(v));
        for (const wxString& line : a.GetCoach())
            CheckText(line);
        const cIdealLap& ideal = a.GetIdeal();
        for (const float d : {-1.0f, 0.0f, GetViewLength(lap) / 2.0f, GetViewLength(lap), 1e30f})
            Check(std::isfinite(ideal.TimeAt(d)) && std::isfinite(ideal.DeltaAt(lap, d)));
        CheckText(wxString::FromUTF8(Written(&WriteSessionCsv, a)));
        CheckText(wxString::FromUTF8(Written(&WriteIdealCsv, a)));
        for (const cSetupGroups::sChange& change : cSetupGroups::Changes(cCar(), lap.GetCar()))
            CheckText(change.GetText());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cLap lap("fuzz");
    if (!LoadFuzzLap(lap, data, size))
        return 0;
    (void)CountUnphysicalValues(lap);
    // A range the fuzzer can steer, as a zoomed graph would ask for.
    const float start = FloatAt(data, size, 8);
    const float end = FloatAt(data, size, 4);
    for (int log = LOGTYPE_FIRST; log < LOGTYPE_LAST; ++log)
        for (int wheel = 0; wheel < WHEELTYPE_LAST; ++wheel)
        {
            Channel(lap, log, wheel, start, end);
            TimeAxis(lap, log, wheel, start, end);
            Histogram(lap, log, wheel);
        }
    TrackFit(lap);
    WorldView(lap);
    Corners(lap);
    Session(lap);
    // The steering gauge's range is a number within its bounds whatever the lap steers.
    const float steer = cSteerRange::RoundUp(cSteerRange::Largest(lap));
    Check(steer >= cSteerRange::kLeast && steer <= cSteerRange::kMost);
    return 0;
}
