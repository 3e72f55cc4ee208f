// Rulers: tick lengths, label decimals, labels drawn under the graph's grid lines, and which
// labels a ruler draws.

#include "graph_fixture.h"

#include "graphs/clabelrow.h"
#include "graphs/cgraph_h.h"
#include "graphs/cgraph_xy.h"
#include "graphs/cruler.h"
#include "lapdata/ccarstate.h"

#include <wx/dcsvg.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace graphtest;

TEST(RulerTicks, TickLengthsOfEachSubdivision)
{
    struct
    {
        int count;
        std::vector<int> lengths;
    } const cases[] = {
        {1, {6}},
        {2, {6, 2}},
        {3, {6, 2, 2}},
        {4, {6, 2, 4, 2}},
        {5, {6, 2, 2, 2, 2}},
        {6, {6, 2, 2, 4, 2, 2}},
        {8, {6, 2, 2, 2, 4, 2, 2, 2}},
        {9, {6, 2, 2, 4, 2, 2, 4, 2, 2}},
        {10, {6, 2, 2, 2, 2, 4, 2, 2, 2, 2}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(cRuler::TickLength(i, c.count), c.lengths[i]) << i << " of " << c.count;
}

TEST(RulerLabels, DecimalsFollowTheStep)
{
    struct
    {
        float step;
        const char* format;
    } const cases[] = {{0.05f, "%.2f"}, {0.5f, "%.1f"}, {1.0f, "%.0f"}, {20.0f, "%.0f"},
                       {0.002f, "%.3f"}, {1000.0f, "%.0f"}};
    for (const auto& c : cases)
        EXPECT_EQ(cRuler::LabelFormat(c.step), c.format) << c.step;
}

// Labels in their order along a ruler, each from start to end: of two that overlap, 0 stays
// before any other, one at its tick before one pushed in from the edge, and else the earlier.
TEST(RulerLabels, OfOverlappingLabelsZeroAndLabelsAtTheirTicksStay)
{
    struct sOffer
    {
        const char* text;
        int start, end;
        bool pushed;
        bool zero = false;
    };
    struct
    {
        std::vector<sOffer> offers;
        std::vector<wxString> kept;
    } const cases[] = {
        {{{"a", 0, 10, false}, {"b", 10, 20, false}}, {"a", "b"}},
        {{{"a", 0, 10, false}, {"b", 8, 20, false}}, {"a"}},
        {{{"a", 0, 10, true}, {"b", 8, 20, false}, {"c", 20, 30, false}}, {"b", "c"}},
        {{{"a", 0, 10, false}, {"b", 8, 20, true}}, {"a"}},
        // Giving way helps only when the label before the pushed one leaves room.
        {{{"a", 0, 10, false}, {"b", 10, 20, true}, {"c", 9, 25, false}}, {"a", "b"}},
        // 0 pushed in at the bottom of a Y ruler, or the left of an X ruler.
        {{{"a", 0, 10, false}, {"0", 8, 20, true, true}}, {"0"}},
        {{{"0", 0, 10, true, true}, {"b", 8, 20, false}}, {"0"}},
    };
    for (const auto& c : cases)
    {
        cLabelRow row;
        for (const sOffer& offer : c.offers)
            row.Offer(offer.text, wxPoint(offer.start, 0), offer.start, offer.end, offer.pushed,
                      offer.zero);
        EXPECT_EQ(row.GetTexts(), c.kept) << c.offers.size() << " " << c.offers.back().text;
    }
}

TEST(RulerLabels, LabelsArePushedInsideOrSkipped)
{
    struct
    {
        int pos, length, tick, limit, last;
        int placed;
    } const cases[] = {
        {10, 30, 25, 400, 0, 10},    // fits
        {-12, 30, 3, 400, 0, 0},     // sticks out on the left: pushed in
        {-20, 30, -5, 400, 0, -1},   // its tick is left of the ruler: skipped
        {385, 30, 399, 400, 0, 370}, // sticks out on the right: pushed in
        {395, 30, 410, 400, 0, -1},  // its tick is right of the ruler: skipped
        {50, 30, 65, 400, 60, -1},   // would overlap the previous label
        {60, 30, 75, 400, 60, 60},   // just touches it
    };
    for (const auto& c : cases)
        EXPECT_EQ(cRuler::PlaceLabel(c.pos, c.length, c.tick, c.limit, c.last), c.placed)
            << c.pos << " " << c.tick;
}

namespace
{
// What a ruler of the given size draws, on white.
wxImage DrawRuler(cRuler& ruler, const wxSize& size)
{
    wxBitmap bitmap(size);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        ruler.Draw(memory);
    }
    return bitmap.ConvertToImage();
}

bool IsDark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}
} // namespace

// A ruler computes no scale of its own: it draws the one its source gives, with no graph at all,
// and nothing without a source.
TEST(RulerScale, TicksStandWhereTheGivenMapPutsTheirValues)
{
    wxFrame frame(nullptr, wxID_ANY, "ruler test");
    auto* xRuler = new cRuler(&frame, wxBOTTOM);
    auto* yRuler = new cRuler(&frame, wxLEFT);
    const wxSize xSize(400, 30);
    const wxSize ySize(60, 300);
    for (cRuler* ruler : {xRuler, yRuler})
    {
        const wxImage blank = DrawRuler(*ruler, ruler == xRuler ? xSize : ySize);
        EXPECT_EQ(CountPixels(blank, *wxWHITE), blank.GetWidth() * blank.GetHeight());
    }

    // Two pixels a metre, the window starting 50 pixels into the canvas; a labelled tick every
    // 50 m with one sub-tick between: labelled ticks (6 pixels long) at 2 v - 50 + 1 for v = 50,
    // 100, 150 and 200 m, sub-ticks (2 pixels) halfway, 25 m the first.
    xRuler->SetScaleSource(
        [] {
            return cRuler::sScale{cPixelMap(2.0, 0.0f, -50, 1.0, 0.0f, 0), 50.0f, 2, false,
                                  wxString()};
        });
    const wxImage x = DrawRuler(*xRuler, xSize);
    for (int column = 0; column < xSize.x; ++column)
    {
        const bool labelled = column == 51 || column == 151 || column == 251 || column == 351;
        const bool sub = column == 1 || column == 101 || column == 201 || column == 301;
        EXPECT_EQ(IsDark(x, column, 3), labelled) << "column " << column;
        EXPECT_EQ(IsDark(x, column, 0), labelled || sub) << "column " << column;
    }

    // Upwards two pixels a unit from 100 at the top: labelled ticks at rows 2 (100 - v) + 1 for
    // v = 100, 50 and 0, growing from the right edge, and sub-ticks halfway.
    yRuler->SetScaleSource(
        [] {
            return cRuler::sScale{cPixelMap(1.0, 0.0f, 0, 2.0, 100.0f, 0), 50.0f, 2, false,
                                  wxString()};
        });
    const wxImage y = DrawRuler(*yRuler, ySize);
    for (int row = 0; row < ySize.y; ++row)
    {
        const bool labelled = row == 1 || row == 101 || row == 201;
        const bool sub = row == 51 || row == 151 || row == 251;
        EXPECT_EQ(IsDark(y, ySize.x - 4, row), labelled) << "row " << row;
        EXPECT_EQ(IsDark(y, ySize.x - 1, row), labelled || sub) << "row " << row;
    }
}

namespace
{
struct sLabel
{
    wxString text;
    wxRect rect;
};

// The texts a ruler draws, read back from a drawing of it in SVG: the unit first, then the labels
// from the top.
std::vector<sLabel> DrawnTexts(cRuler* ruler)
{
    const wxSize size = ruler->GetClientSize();
    const wxString path = cTestHome::GetPath() + "/ruler.svg";
    {
        wxSVGFileDC dc(path, size.x, size.y);
        ruler->Draw(dc);
    }
    wxMemoryDC measure;
    measure.SetFont(*wxNORMAL_FONT);
    wxCoord width = 0, height = 0, descent = 0;
    measure.GetTextExtent("0", &width, &height, &descent);
    std::vector<sLabel> texts;
    std::function<void(const wxXmlNode*)> walk = [&](const wxXmlNode* node)
    {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        {
            walk(child);
            if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "text")
                continue;
            double x = 0.0, y = 0.0;
            long length = 0;
            child->GetAttribute("x").ToCDouble(&x);
            child->GetAttribute("y").ToCDouble(&y);
            child->GetAttribute("textLength").ToLong(&length);
            // The drawing gives the baseline; the text stands its ascent above it.
            const int top = static_cast<int>(std::lround(y)) - (height - descent);
            texts.push_back(
                {child->GetNodeContent().Strip(wxString::both),
                 wxRect(static_cast<int>(std::lround(x)), top, static_cast<int>(length), height)});
        }
    };
    wxXmlDocument doc;
    EXPECT_TRUE(doc.Load(path));
    if (doc.GetRoot() != nullptr)
        walk(doc.GetRoot());
    return texts;
}

// Speeds in km/h rising from low at the start to high at the end of a 1000 m lap, and the
// steering from -29 to 86 degrees.
cRafWriter RisingSpeed(float low, float high)
{
    return MetreLap(1000,
                    [low, high](sRafSample& s, int m)
                    {
                        s.speed = (low + (high - low) * static_cast<float>(m) / 1000.0f) / 3.6f;
                        s.steer = -0.5f + 2.0f * static_cast<float>(m) / 1000.0f;
                    });
}
} // namespace

// What a user read on a real lap: the unit covered the top label (a 170 km/h peak went
// unlabelled), zero, the key line of a time difference, went unlabelled, and in mph the labels
// ran 90, 70, 60, 40. For every graph height: the labels step evenly, 0 is labelled wherever it is
// in view, the highest value a label of that step can stand on is labelled, and no label covers
// the unit or another label.
TEST(RulerLabels, EvenStepsZeroAndTheTopLabelInViewClearOfTheUnit)
{
    struct
    {
        const char* what;
        int log;
        bool mph;
        bool difference;
        wxString unit;
        bool laps = true;
    } const cases[] = {
        {"speed to 170 km/h", LOGTYPE_SPEED, false, false, "km/h"},
        // The unit square, whose top and bottom ticks stand at the edges.
        {"a graph without laps", LOGTYPE_SPEED, false, false, "km/h", false},
        {"speed in mph", LOGTYPE_SPEED, true, false, "mph"},
        {"the time one lap loses on the other", LOGTYPE_TIME, false, true, "s"},
        {"steering either way", LOGTYPE_STEER, false, false, wxString::FromUTF8("\u00b0")},
    };
    for (const auto& c : cases)
        for (const int height : {110, 150, 200, 290, 420})
        {
            SCOPED_TRACE(wxString::Format("%s, %d pixels", c.what, height).ToStdString());
            cTestLaps laps;
            cGraphHarness h(wxSize(400, height));
            cCarState::s_SpeedInMph = c.mph;
            // 35 to 172 km/h; the other lap, slower throughout, falls behind from the start.
            cLap* lap = laps.Add(RisingSpeed(35.0f, 172.0f), "rising");
            cLap* slower = laps.Add(RisingSpeed(30.0f, 150.0f), "slower");
            h.graph->SetChannel(c.log, WHEELTYPE_FL);
            if (c.laps)
            {
                h.graph->AddLap(lap);
                h.graph->AddLap(slower);
            }
            if (c.difference)
                h.graph->SetDeltaLap(lap);
            const std::vector<sLabel> texts = DrawnTexts(h.view->GetRulerY());
            cCarState::s_SpeedInMph = false;
            ASSERT_GE(texts.size(), 3u);
            EXPECT_EQ(texts[0].text, c.unit);
            const wxRect unit = texts[0].rect;
            std::vector<double> values;
            for (std::size_t i = 1; i < texts.size(); ++i)
            {
                double value = 0.0;
                ASSERT_TRUE(texts[i].text.ToCDouble(&value)) << texts[i].text;
                values.push_back(value);
                EXPECT_FALSE(texts[i].rect.Intersects(unit)) << texts[i].text;
                if (i > 1)
                {
                    EXPECT_FALSE(texts[i].rect.Intersects(texts[i - 1].rect)) << texts[i].text;
                }
            }
            ASSERT_GE(values.size(), 2u);
            const double step = values[0] - values[1];
            ASSERT_GT(step, 0.0);
            for (std::size_t i = 1; i < values.size(); ++i)
                EXPECT_NEAR(values[i - 1] - values[i], step, step * 1e-6) << values[i];
            const float top = h.graph->PixelToY(0);
            const float bottom = h.graph->PixelToY(h.graph->GetClientSize().y);
            if (bottom <= 0.0f && top >= 0.0f)
            {
                EXPECT_NE(std::find(values.begin(), values.end(), 0.0), values.end());
            }
            // The next label up would stand above the graph, or its text would stick out of it.
            const int next = h.graph->YToPixel(static_cast<float>(values.front() + step));
            EXPECT_LT(next, texts[1].rect.height / 2) << values.front() + step;
        }
}

// Along X too, however narrow the graph: the labels step evenly, none covers another, and the
// start of the lap is labelled 0.
TEST(RulerLabels, XLabelsStepEvenlyFromZero)
{
    for (const int width : {120, 180, 260, 400, 900})
    {
        SCOPED_TRACE(width);
        cTestLaps laps;
        cGraphHarness h(wxSize(width, 150));
        h.graph->AddLap(laps.Add(RisingSpeed(35.0f, 172.0f), "rising"));
        const std::vector<sLabel> texts = DrawnTexts(h.view->GetRulerX());
        ASSERT_GE(texts.size(), 2u);
        std::vector<double> values;
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            double value = 0.0;
            ASSERT_TRUE(texts[i].text.ToCDouble(&value)) << texts[i].text;
            values.push_back(value);
            if (i > 0)
            {
                EXPECT_FALSE(texts[i].rect.Intersects(texts[i - 1].rect)) << texts[i].text;
            }
        }
        EXPECT_EQ(values.front(), 0.0);
        const double step = values[1] - values[0];
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_NEAR(values[i] - values[i - 1], step, step * 1e-6) << values[i];
    }
}

// A histogram's shares stand on 0 % at the bottom edge, whose label is pushed up into the ruler:
// it is there, and the labels above it step evenly from it.
TEST(RulerLabels, AHistogramLabelsItsZeroAtTheEdgeAndStepsEvenlyFromIt)
{
    for (const int height : {110, 150, 200, 290, 420})
    {
        SCOPED_TRACE(height);
        cTestLaps laps;
        cKindHarness<cGraphH> h(GRAPHTYPE_H, wxSize(400, height));
        h.graph->AddLap(laps.Add(RisingSpeed(35.0f, 172.0f), "rising"));
        h.graph->SetTrackSelection(0.0f, 1000.0f);
        const std::vector<sLabel> texts = DrawnTexts(h.view->GetRulerY());
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0].text, "%");
        std::vector<double> values;
        for (std::size_t i = 1; i < texts.size(); ++i)
        {
            double value = -1.0;
            ASSERT_TRUE(texts[i].text.ToCDouble(&value)) << texts[i].text;
            values.push_back(value);
        }
        EXPECT_EQ(values.back(), 0.0);
        const double step = values[values.size() - 2];
        ASSERT_GT(step, 0.0);
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_NEAR(values[i - 1] - values[i], step, step * 1e-6) << values[i];
    }
}

// A graph's paint repaints its rulers only when their scale changed: moving the XY plot's
// markers repaints the box around them, and the toolkit had been painting both rulers (and the
// windows around them) again for every click.
TEST(RulerRepaint, AGraphsPaintRepaintsItsRulersOnlyWhenTheirScaleChanged)
{
    cTestLaps laps;
    cKindHarness<cGraphXY> plot(GRAPHTYPE_XY, wxSize(300, 200));
    plot.graph->AddLap(laps.Add(WaveLap(200, 1000.0f, 30.0f), "a"));
    plot.graph->SetChannels(LOGTYPE_SPEED, LOGTYPE_GEAR, WHEELTYPE_FL);
    plot.graph->SetTrackSelection(0.0f, 1000.0f);

    int graphPaints = 0;
    int rulerPaints[2] = {0, 0};
    plot.graph->Bind(wxEVT_PAINT,
                     [&](wxPaintEvent& event)
                     {
                         ++graphPaints;
                         event.Skip();
                     });
    cRuler* const rulers[2] = {plot.view->GetRulerX(), plot.view->GetRulerY()};
    for (int i = 0; i < 2; ++i)
        rulers[i]->Bind(wxEVT_PAINT,
                        [&rulerPaints, i](wxPaintEvent& event)
                        {
                            ++rulerPaints[i];
                            event.Skip();
                        });
    // Each step is painted, and whatever its paint asked to be painted after it.
    const auto paint = [&]
    {
        plot.frame->Update();
        plot.frame->Update();
        Flush();
    };
    // Everything on the screen first, the rulers' pictures made. The toolkit may still expose
    // the rulers for the harness's resize after the first paints (in a slower build it did):
    // the counting starts once a whole round of paints brings no ruler paint.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            const int before = rulerPaints[0] + rulerPaints[1];
            paint();
            return rulerPaints[0] + rulerPaints[1] == before;
        }));
    graphPaints = 0;
    rulerPaints[0] = rulerPaints[1] = 0;

    plot.graph->SetCursorDist(300.0f);
    paint();
    plot.graph->SetCursorDist(600.0f);
    paint();
    EXPECT_GE(graphPaints, 2);
    EXPECT_EQ(rulerPaints[0], 0);
    EXPECT_EQ(rulerPaints[1], 0);

    // A zoom changes both scales.
    plot.graph->ZoomXBy(2.0f);
    plot.graph->ZoomYBy(2.0f);
    paint();
    EXPECT_TRUE(RunUntil([&] { return rulerPaints[0] > 0 && rulerPaints[1] > 0; }));
}
