// What a distance graph shows of laps with more samples than pixels: every pixel column holds the
// whole span of the samples that fall in it, so that a one-sample spike, a fast ripple and a
// step stay visible at every zoom; where every sample has a column of its own the picture is the
// plain line through every sample.

#include "graph_fixture.h"

#include "graphs/ccolumnline.h"
#include "graphs/ccurve_y.h"
#include "graphs/cdistanceseries.h"
#include "graphs/cpixelmap.h"
#include "graphs/crasterimage.h"
#include "lapdata/ccarstate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

using namespace graphtest;

namespace
{
constexpr int kLongLap = 180000;
constexpr float kTrack = 3000.0f;

// A lap of kLongLap samples over kTrack metres whose speed in km/h is speed(distance, index).
template <class tSpeed> cRafWriter LongLap(tSpeed speed, int samples = kLongLap)
{
    cRafWriter w;
    w.trackLength = kTrack;
    const double step = static_cast<double>(kTrack) / samples;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.distance = static_cast<float>(step * m);
        s.speed = static_cast<float>(speed(static_cast<double>(s.distance), m) / 3.6);
        s.y = s.distance;
        w.samples.push_back(s);
    }
    w.splits[0] = samples * 10;
    return w;
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& colour)
{
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

constexpr double kPi = 3.14159265358979;

class DistanceColumns : public testing::Test
{
protected:
    cTestLaps laps;
    cGraphHarness h{wxSize(400, 200)};
};
} // namespace

TEST_F(DistanceColumns, OneSampleSpikeAnywhereLightsItsColumnAtFullZoomOut)
{
    // A slow swing between 70 and 130 km/h sets the scale; single samples, each in a column of
    // its own, drop 40 km/h below it.
    const std::vector<int> spikes = {7, 12345, 99999, 179990};
    const auto speed = [&spikes](double d, int m)
    {
        const bool spike = std::find(spikes.begin(), spikes.end(), m) != spikes.end();
        return 100.0 + 30.0 * std::sin(2.0 * kPi * d / kTrack) - (spike ? 40.0 : 0.0);
    };
    cLap* lap = laps.Add(LongLap(speed), "spikes");
    h.graph->AddLap(lap);
    const wxImage image = Render(h.graph);
    for (const int spike : spikes)
    {
        const double d = static_cast<double>(kTrack) * spike / kLongLap;
        const int column = h.graph->XToPixel(static_cast<float>(d));
        const int curve = h.graph->YToPixel(static_cast<float>(speed(d, -1)));
        const int tip = h.graph->YToPixel(static_cast<float>(speed(d, spike)));
        ASSERT_GT(tip - curve, 40) << spike;
        ASSERT_LT(tip, image.GetHeight()) << spike;
        // The column between the curve and the tip of the spike, away from both ends.
        for (const int y : {(curve + tip) / 2, tip - 3})
            EXPECT_TRUE(IsColour(image, column, y, lap->GetColour()))
                << "spike at sample " << spike << ", column " << column << ", row " << y;
    }
}

TEST_F(DistanceColumns, FastRippleFillsItsWholeBand)
{
    // ±7 km/h around 100 with a period of 3 m: a column of 7.5 m holds two and a half periods.
    cLap* lap =
        laps.Add(LongLap([](double d, int) { return 100.0 + 7.0 * std::sin(2.0 * kPi * d / 3.0); }),
                 "ripple");
    h.graph->AddLap(lap);
    const wxImage image = Render(h.graph);
    const int top = h.graph->YToPixel(106.0f);
    const int bottom = h.graph->YToPixel(94.0f);
    ASSERT_GT(bottom - top, 100);
    int unlit = 0;
    for (int x = 1; x < image.GetWidth() - 1; ++x)
        for (int y = top; y <= bottom; ++y)
            unlit += IsColour(image, x, y, lap->GetColour()) ? 0 : 1;
    EXPECT_EQ(unlit, 0) << "of " << (image.GetWidth() - 2) * (bottom - top + 1) << " pixels";
}

TEST_F(DistanceColumns, WhereEverySampleHasAColumnOfItsOwnThePictureIsTheLineThroughEverySample)
{
    // 150 samples a jagged 20 m apart; zoomed out, and zoomed in and scrolled. The curve's
    // drawing against the plain line through every sample, both smoothed alike, each over a
    // white picture of the graph's size.
    cLap* lap = laps.Add(
        LongLap([](double, int m) { return 100.0 + 40.0 * std::sin(1.7 * m); }, 150), "jagged");
    h.graph->AddLap(lap);
    auto* curve = static_cast<cCurveY*>(h.graph->GetCurve(0));
    const wxSize size = h.graph->GetClientSize();
    const auto picture = [&](const std::function<void(cRasterImage&)>& draw)
    {
        cRasterImage image;
        EXPECT_TRUE(image.Begin(size, *wxWHITE));
        image.SetColour(lap->GetColour());
        draw(image);
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            image.End(dc);
        }
        return bitmap.ConvertToImage();
    };
    for (const float zoom : {1.0f, 3.0f})
    {
        h.graph->SetZoomX(zoom);
        h.graph->UpdateScales();
        h.graph->SetOrigin(zoom > 1.0f ? 1000.0f : 0.0f, 0.0f);
        const cPixelMap map = h.graph->GetPixelMap();
        const float start = h.graph->PixelToX(0);
        const float end = h.graph->PixelToX(size.x);
        // From the sample at or before the left edge to the first beyond the right edge.
        std::vector<wxPoint> points;
        for (std::size_t i = lap->FindStateIndex(start); i < lap->GetStateCount(); ++i)
        {
            const cCarState* state = lap->GetState(i);
            points.emplace_back(h.graph->XToPixel(state->GetDistance()),
                                h.graph->YToPixel(state->GetValue(LOGTYPE_SPEED, 0)));
            if (state->GetDistance() > end)
                break;
        }
        const wxImage drawn =
            picture([&](cRasterImage& image) { curve->Draw(image, map, start, end); });
        const wxImage line = picture([&](cRasterImage& image) { cColumnLine(image).Draw(points); });
        EXPECT_GT(CountPixels(drawn, lap->GetColour()), size.x) << "zoom " << zoom;
        EXPECT_TRUE(SamePixels(drawn, line)) << "zoom " << zoom;
    }
}

TEST_F(DistanceColumns, EveryColumnSpansItsSamplesAndJoinsItsNeighboursAsEverySampleWould)
{
    // Window-free: the points of the reduction against a walk over every sample, for a ripple
    // with steps, at several scales from many samples a column to several columns a sample.
    const auto speed = [](double d, int m)
    { return 80.0 + 9.0 * std::sin(2.0 * kPi * d / 2.3) + (m % 5000 < 7 ? 25.0 : 0.0); };
    cLap* lap = laps.Add(LongLap(speed, 20000), "steps");
    cDistanceSeries series(lap);
    series.SetChannel(LOGTYPE_SPEED, 0);
    for (const double pixelsPerMetre : {0.05, 0.4, 3.0, 40.0})
    {
        const float start = 1234.5f;
        const float end = 1234.5f + static_cast<float>(300.0 / pixelsPerMetre);
        const cPixelMap map(pixelsPerMetre, start, 0, 2.0, 140.0f, 5);
        // Every sample from the one at or before start to the first beyond end, by column.
        struct sSpan
        {
            int first, last, low, high;
        };
        std::map<int, sSpan> expected;
        std::size_t i = lap->FindStateIndex(start);
        for (; i < lap->GetStateCount(); ++i)
        {
            const cCarState* state = lap->GetState(i);
            const int x = map.X(state->GetDistance());
            const int y = map.Y(state->GetValue(LOGTYPE_SPEED, 0));
            auto found = expected.find(x);
            if (found == expected.end())
                expected[x] = sSpan{y, y, y, y};
            else
                found->second = sSpan{found->second.first, y, std::min(found->second.low, y),
                                      std::max(found->second.high, y)};
            if (state->GetDistance() > end)
                break;
        }
        std::vector<wxPoint> points;
        series.Columns(map, start, end, points);
        std::map<int, sSpan> got;
        for (const wxPoint& p : points)
        {
            auto found = got.find(p.x);
            if (found == got.end())
                got[p.x] = sSpan{p.y, p.y, p.y, p.y};
            else
                found->second = sSpan{found->second.first, p.y, std::min(found->second.low, p.y),
                                      std::max(found->second.high, p.y)};
        }
        ASSERT_EQ(got.size(), expected.size()) << pixelsPerMetre;
        for (const auto& [x, span] : expected)
        {
            const sSpan& g = got[x];
            EXPECT_TRUE(g.first == span.first && g.last == span.last && g.low == span.low &&
                        g.high == span.high)
                << pixelsPerMetre << " px/m, column " << x;
        }
        // Bound by the pixels: at most four points a column.
        EXPECT_LE(points.size(), 4 * expected.size()) << pixelsPerMetre;
        // The columns come in order, so that the line joins each to the next.
        EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                                   [](const wxPoint& a, const wxPoint& b) { return a.x < b.x; }));
    }
}

namespace
{
// Per pixel column, the first and last row of the points and the lowest and highest between.
struct sColumnSpan
{
    int first, last, low, high;
    bool operator==(const sColumnSpan& o) const
    {
        return first == o.first && last == o.last && low == o.low && high == o.high;
    }
};

void Extend(std::map<int, sColumnSpan>& spans, int x, int y)
{
    auto found = spans.find(x);
    if (found == spans.end())
        spans[x] = sColumnSpan{y, y, y, y};
    else
        found->second = sColumnSpan{found->second.first, y, std::min(found->second.low, y),
                                    std::max(found->second.high, y)};
}
} // namespace

TEST_F(DistanceColumns, ColumnsOfHostileValuesMatchAPlainReadingOfEverySampleAtEveryScale)
{
    // Window-free: single-sample spikes, values that are no number alone and in runs longer than
    // a block, infinities of both signs, on a lap whose sample count leaves the last blocks
    // partial; ranges that begin and end inside blocks, at scales from several columns a sample
    // through one sample a column to thousands of samples a column.
    const auto speed = [](double d, int m)
    {
        if (m % 997 == 5 || (m >= 30000 && m < 30000 + 700))
            return std::nan("");
        if (m % 1499 == 3)
            return std::numeric_limits<double>::infinity();
        if (m % 2003 == 11)
            return -std::numeric_limits<double>::infinity();
        return 80.0 + 9.0 * std::sin(2.0 * kPi * d / 2.3) + (m % 4999 == 0 ? 60.0 : 0.0);
    };
    constexpr int kSamples = 60003;
    cLap* lap = laps.Add(LongLap(speed, kSamples), "hostile");
    ASSERT_EQ(lap->GetStateCount(), static_cast<std::size_t>(kSamples));
    cDistanceSeries series(lap);
    series.SetChannel(LOGTYPE_SPEED, 0);
    // Samples lie 0.05 m apart.
    const double kPerSample = kTrack / kSamples;
    struct sCase
    {
        double pixelsPerMetre;
        float start;
        float end;
    };
    const std::vector<sCase> cases = {
        {40.0 / kPerSample, 1234.567f, 1234.567f + 300.0f * 0.05f / 40.0f}, // 40 columns a sample
        {1.0 / kPerSample, 1234.567f, 1234.567f + 300.0f * 0.05f},          // one sample a column
        {1.0 / kPerSample, 1499.9f, 1499.9f + 400.0f * 0.05f},              // through the NaN run
        {0.4, 1234.567f, 1234.567f + 300.0f / 0.4f},                        // 50 samples a column
        {0.4, 0.0f, kTrack},                                                // the whole lap
        {0.005, 0.0f, kTrack},                                              // 4000 samples a column
        {0.0007, 733.3f, kTrack - 11.1f}, // 28500 samples a column
    };
    for (const sCase& c : cases)
    {
        const cPixelMap map(c.pixelsPerMetre, c.start, 7, 2.0, 140.0f, 5);
        // Every sample from the one at or before start to the first beyond end, by column: its
        // first and last sample, and the rows of its values that are numbers.
        struct sSamples
        {
            float first = 0.0f;
            float last = 0.0f;
            std::vector<int> rows;
        };
        std::map<int, sSamples> columns;
        for (std::size_t i = lap->FindStateIndex(c.start); i < lap->GetStateCount(); ++i)
        {
            const cCarState* state = lap->GetState(i);
            const float value = state->GetValue(LOGTYPE_SPEED, 0);
            const int x = map.X(state->GetDistance());
            const bool fresh = columns.find(x) == columns.end();
            sSamples& column = columns[x];
            if (fresh)
                column.first = value;
            column.last = value;
            if (!std::isnan(value))
                column.rows.push_back(map.Y(value));
            if (state->GetDistance() > c.end)
                break;
        }
        // A value that is no number has no place: a column shows its first sample, its lowest,
        // its highest and its last, leaving out those that are none, and a column of none shows
        // nothing. A line starts again after a value that is none, at the first or the last
        // sample of a column.
        std::map<int, sColumnSpan> expected;
        std::set<int> starts; // the columns where a line starts again
        bool broken = false;
        bool drawn = false;
        for (const auto& [x, column] : columns)
        {
            broken = broken || std::isnan(column.first);
            if (!column.rows.empty())
            {
                std::vector<int> shown;
                if (!std::isnan(column.first))
                    shown.push_back(map.Y(column.first));
                // The lowest value lies on the lowest row, which is the largest.
                shown.push_back(*std::max_element(column.rows.begin(), column.rows.end()));
                shown.push_back(*std::min_element(column.rows.begin(), column.rows.end()));
                if (!std::isnan(column.last))
                    shown.push_back(map.Y(column.last));
                expected[x] = sColumnSpan{shown.front(), shown.back(),
                                          *std::min_element(shown.begin(), shown.end()),
                                          *std::max_element(shown.begin(), shown.end())};
                if (broken && drawn)
                    starts.insert(x);
                broken = false;
                drawn = true;
            }
            broken = broken || std::isnan(column.last);
        }
        std::vector<wxPoint> points;
        std::vector<std::size_t> breaks;
        series.Columns(map, c.start, c.end, points, &breaks);
        std::map<int, sColumnSpan> got;
        for (const wxPoint& p : points)
            Extend(got, p.x, p.y);
        ASSERT_EQ(got.size(), expected.size()) << c.pixelsPerMetre << " px/m from " << c.start;
        int wrong = 0;
        for (const auto& [x, span] : expected)
            if (!(got[x] == span) && ++wrong < 5)
                ADD_FAILURE() << c.pixelsPerMetre << " px/m from " << c.start << ", column " << x
                              << ": " << got[x].first << " " << got[x].low << " " << got[x].high
                              << " " << got[x].last << " for " << span.first << " " << span.low
                              << " " << span.high << " " << span.last;
        std::set<int> gotStarts;
        for (const std::size_t at : breaks)
            gotStarts.insert(points[at].x);
        EXPECT_EQ(gotStarts, starts) << c.pixelsPerMetre << " px/m from " << c.start;
        EXPECT_EQ(wrong, 0);
        EXPECT_LE(points.size(), 4 * expected.size());
        EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                                   [](const wxPoint& a, const wxPoint& b) { return a.x < b.x; }));
    }
}

namespace
{
// Whether a pixel has gone at least halfway from what lay under it to the colour, judged by
// the channel in which the two differ most.
bool IsLit(const wxImage& image, const wxImage& under, int x, int y, const wxColour& colour)
{
    const int channels[3][2] = {
        {image.GetRed(x, y) - under.GetRed(x, y), colour.Red() - under.GetRed(x, y)},
        {image.GetGreen(x, y) - under.GetGreen(x, y), colour.Green() - under.GetGreen(x, y)},
        {image.GetBlue(x, y) - under.GetBlue(x, y), colour.Blue() - under.GetBlue(x, y)}};
    int best = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(channels[c][1]) > std::abs(channels[best][1]))
            best = c;
    const int moved = channels[best][0];
    const int full = channels[best][1];
    return full != 0 && 2 * moved * (full > 0 ? 1 : -1) >= std::abs(full);
}

// The lit pixels of a that have no lit pixel of b in the 3 × 3 pixels around them.
int LitWithoutNeighbour(const std::vector<bool>& a, const std::vector<bool>& b, const wxSize& size)
{
    int alone = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            if (!a[y * size.x + x])
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < size.x && ny < size.y && b[ny * size.x + nx];
                }
            alone += near ? 0 : 1;
        }
    return alone;
}
} // namespace

TEST_F(DistanceColumns, TheSmoothedLineLightsWhatTheDeviceContextsLineLitWithinAPixel)
{
    // The graph's own drawing against the line the device context strokes through the same
    // points, as the graph drew it before: every pixel lit by either lies within a pixel of
    // one lit by the other. Slopes gentle and steep, dense bands, steps, and samples several
    // columns apart.
    struct sCase
    {
        const char* name;
        int samples;
        std::function<double(double, int)> speed;
        float zoom;
    };
    const std::vector<sCase> cases = {
        {"gentle", kLongLap, [](double d, int) { return 100.0 + 30.0 * std::sin(d / 300.0); }, 1},
        {"ripple", kLongLap, [](double d, int) { return 100.0 + 7.0 * std::sin(d * 2.1); }, 1},
        {"steps", 6000, [](double d, int) { return std::fmod(d, 400.0) < 200.0 ? 60.0 : 140.0; },
         1},
        {"jagged", 150, [](double, int m) { return 100.0 + 40.0 * std::sin(1.7 * m); }, 1},
        {"jagged zoomed", 150, [](double, int m) { return 100.0 + 40.0 * std::sin(1.7 * m); }, 3},
        {"slopes zoomed", 3000,
         [](double d, int) { return 100.0 + 40.0 * std::sin(d / 9.0) * std::sin(d / 41.0); }, 30},
    };
    const wxSize size = h.graph->GetClientSize();
    for (const sCase& c : cases)
    {
        cLap* lap = laps.Add(LongLap(c.speed, c.samples), c.name);
        h.graph->AddLap(lap);
        h.graph->SetZoomX(c.zoom);
        h.graph->UpdateScales();
        h.graph->SetOrigin(c.zoom > 1.0f ? 1000.0f : 0.0f, 0.0f);
        auto* curve = static_cast<cCurveY*>(h.graph->GetCurve(0));
        const wxImage drawn = Render(h.graph);
        curve->SetShown(false);
        const wxImage under = Render(h.graph);
        curve->SetShown(true);
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.DrawBitmap(wxBitmap(under), 0, 0);
            curve->Draw(dc, h.graph->GetPixelMap(), h.graph->PixelToX(0), h.graph->PixelToX(size.x));
        }
        const wxImage stroked = bitmap.ConvertToImage();
        std::vector<bool> litDrawn(static_cast<std::size_t>(size.x) * size.y);
        std::vector<bool> litStroked(litDrawn.size());
        int lit = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
            {
                litDrawn[y * size.x + x] = IsLit(drawn, under, x, y, lap->GetColour());
                litStroked[y * size.x + x] = IsLit(stroked, under, x, y, lap->GetColour());
                lit += litDrawn[y * size.x + x] ? 1 : 0;
            }
        EXPECT_GT(lit, size.x) << c.name;
        EXPECT_EQ(LitWithoutNeighbour(litDrawn, litStroked, size), 0) << c.name << ": drawn";
        EXPECT_EQ(LitWithoutNeighbour(litStroked, litDrawn, size), 0) << c.name << ": stroked";
        h.graph->RemoveLap(lap);
        // Each case's lap has a length of its own: the manager holds laps of one layout only.
        cMgr::GetMgr()->RemoveLap(lap);
    }
}
