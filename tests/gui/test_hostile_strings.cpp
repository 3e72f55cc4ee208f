// Layout and settings strings come from a file the user can edit and from presets: whatever they
// hold, the frame and every kind of graph take what they can use and go on.

#include "app/capp.h"
#include "app/cmainframe.h"
#include "app/cpresets.h"
#include "app/docklayoutcheck.h"
#include "graphs/cgraph.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphslayout.h"
#include "graphs/cgraphview.h"
#include "guitestenv.h"
#include "model/cmgr.h"
#include "lapfiles.h"
#include "util/cassertreport.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
// Joins the given number of copies of text; zero or a negative count gives an empty string.
wxString Repeat(const wxString& text, int times)
{
    wxString out;
    for (int n = 0; n < times; ++n)
        out << text;
    return out;
}

// Strings a hand-edited file or a damaged preset may hold.
std::vector<wxString> HostileTable()
{
    // Several numbers sit just past a power of two to catch careless narrowing. 4294967297 is 2^32
    // + 1 and -4294967295 is 1 - 2^32, so cutting either to 32 bits gives 1, which would pass for
    // an ordinary type=1. Others are the int limits themselves, or have too many digits even for
    // 64 bits. The long repeats test size, the backslash entries test escaping of separators, and
    // the last entry asks for 41 views with shares as far apart as 5000 and 1.
    return {
        "",
        "|",
        Repeat("|", 1000),
        ";;;;",
        "====",
        "format2",
        "format2|",
        "format2||||",
        "format2|;;;;|====|",
        "format1|" + Repeat("|type=2;", 10000),
        "format2|" + Repeat("type=1;", 10000) + "|",
        "format2|" + Repeat("data=rpm;wheel=rr;delta=0;lap=1;connect=0;", 2000) + "|",
        "format2|type=4;|type=0;|type=-1;|type=99;|",
        "format2|type=99999999999999999999;size=-99999999999999999999;|",
        "format2|type=4294967297;|type=-4294967295;|",
        "format2|type=1;size=0;|type=3;size=2147483647;|type=2;size=-2147483648;|",
        "data=99999999999999999999;wheel=-99999999999999999999;delta=18446744073709551617;",
        "data=4294967299;wheel=4294967296;delta=-4294967295;lap=4294967297;connect=-0;",
        "data_x=-1;data_y=20;wheel=13;lap=-2;connect=99999999999999999999;",
        "data=;wheel=;delta=;lap=;connect=;data_x=;data_y=;",
        "DATA = SPD ; WHEEL = FL ; =;=;=",
        "data=spd=rpm;wheel==fl;delta=0=1;",
        "\\",
        "\\format2|type=1;|",
        "format2\\|type=3;|",
        "format2|type=1\\;size=5\\|;data=\\spd;|",
        "format2|type=\\1;|\\|\\\\|",
        wxString::FromUTF8("format2|type=1;data=sp\xc3\xa9;wheel=\xe2\x82\xac;|"),
        wxString("format2|type=3;data=\x7f\x01\x02;|\t\n\r|", wxConvISO8859_1),
        " format2 |type=1;|",
        "format2|type=1;size=5000;|" + Repeat("type=3;size=1;|", 40),
    };
}

// Strings made of the pieces these strings are made of, from a fixed seed.
std::vector<wxString> RandomStrings(int count)
{
    // Every index is equally likely, so a piece listed twice comes up twice as often. The
    // separators |, ; and = each have 2 chances in 37, which gives the strings more structure to
    // trip over.
    const std::vector<wxString> pieces{"format1", "format2",
                                       "|",       "|",
                                       ";",       ";",
                                       "=",       "=",
                                       "type",    "size",
                                       "data",    "wheel",
                                       "delta",   "lap",
                                       "connect", "data_x",
                                       "data_y",  "spd",
                                       "rpm",     "fl",
                                       "MAR",     "0",
                                       "1",       "2",
                                       "3",       "-1",
                                       "19",      "20",
                                       "13",      "99",
                                       "-",       "\\",
                                       " ",       "99999999999999999999",
                                       "1e30",    "nan",
                                       "\t"};
    // The generator is local and starts from the same seed on each call, so a shorter list is the
    // beginning of a longer one: RandomStrings(100) gives the first 100 strings of
    // RandomStrings(3000). A failing string therefore comes back on the next run with the same
    // standard library.
    std::mt19937 random(20240617);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    // Both ends are included, so a string can have no pieces at all and be empty.
    std::uniform_int_distribution<int> length(0, 24);
    std::vector<wxString> strings;
    for (int s = 0; s < count; ++s)
    {
        wxString text;
        // The length is drawn once, before the pieces; changing the order of the draws changes
        // every string that follows.
        for (int n = length(random); n > 0; --n)
            text << pieces[piece(random)];
        strings.push_back(text);
    }
    return strings;
}

// Gives each test a frame with two loaded laps, so that the graphs have data to work on when a
// string is applied.
class cHostileStringsTest : public cFrameTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because m_Frame is used right after it. Files are queued and
        // arrive later, so the wait at the end keeps a test from starting with no laps; if it
        // fails, the test body is not run.
        cFrameTest::SetUp();
        m_Frame->QueueFile(lapfiles::Good("hostile_a"));
        m_Frame->QueueFile(lapfiles::Good("hostile_b"));
        ASSERT_TRUE(WaitForLoads());
    }

    cGraphContainer* Graphs() const { return m_Frame->GetGraphs(); }

    // Every graph draws what it was left with.
    void DrawAll()
    {
        // A view without a graph is skipped. Drawing goes to a bitmap in memory, so it happens
        // here and now and does not depend on the window being repainted.
        for (int i = 0; i < Graphs()->GetViewCount(); ++i)
            if (cGraph* graph = Graphs()->GetView(i)->GetGraph())
            {
                wxBitmap bitmap(wxSize(200, 100));
                wxMemoryDC dc(bitmap);
                graph->Draw(dc);
            }
    }
};
} // namespace

TEST_F(cHostileStringsTest, EveryKindOfGraphTakesAnySettingsStringAndStillDraws)
{
    // One view for each of the three types, so each settings string below reaches every kind. The
    // count is asserted first because fewer views would let the test pass without trying them all.
    m_Frame->SetGraphsLayout("format2|type=1;delta=1;|type=2;|type=3;|");
    ASSERT_EQ(Graphs()->GetViewCount(), 3);
    std::vector<wxString> strings = HostileTable();
    const std::vector<wxString> random = RandomStrings(2000);
    strings.insert(strings.end(), random.begin(), random.end());
    // Capturing starts only after the layout is set, so what is counted comes from the settings
    // strings and the drawing.
    cAssertReport::cCapture capture;
    for (std::size_t s = 0; s < strings.size(); ++s)
    {
        // Nothing is reset between strings: each one is applied on top of what the earlier ones
        // left, so combinations are tried as well.
        for (int i = 0; i < Graphs()->GetViewCount(); ++i)
            Graphs()->GetView(i)->SetSettings(strings[s]);
        // The 31 table entries and 2000 random strings make 2031, drawn after indices 0, 100 and
        // so on up to 2000. The draw after the loop covers the last 30.
        if (s % 100 == 0)
            DrawAll();
    }
    DrawAll();
    // The message is evaluated only when the comparison fails, so front() is not called on an
    // empty list when nothing was captured.
    EXPECT_EQ(capture.Count(), 0u) << cAssertReport::Format(capture.Failures().front());
    EXPECT_EQ(Graphs()->GetViewCount(), 3);
}

TEST(HostileLayouts, AnyLayoutStringParsesIntoFewViewsOfKnownKindsAndSaneShares)
{
    std::vector<wxString> strings = HostileTable();
    // The prefix gets the random part past the format name. Without it, only about one non-empty
    // string in 37 would begin with the format2 piece.
    for (const wxString& text : RandomStrings(3000))
        strings.push_back("format2|" + text);
    // Reused for every string, so entries left over from an earlier parse would count against the
    // limit on views below.
    std::vector<cGraphsLayout::sEntry> entries;
    for (const wxString& layout : strings)
    {
        // Refusing a string is a valid outcome; the checks below apply to what Parse accepts.
        if (!cGraphsLayout::Parse(layout, entries))
            continue;
        ASSERT_FALSE(entries.empty()) << layout.Left(80);
        ASSERT_LE(entries.size(), static_cast<std::size_t>(cGraphsLayout::kMaxViews));
        int largest = 0;
        for (const cGraphsLayout::sEntry& entry : entries)
        {
            ASSERT_GE(entry.m_Type, GRAPHTYPE_Y) << layout.Left(80);
            ASSERT_LE(entry.m_Type, GRAPHTYPE_H) << layout.Left(80);
            ASSERT_GE(entry.m_Size, cGraphsLayout::kMinSize) << layout.Left(80);
            ASSERT_LE(entry.m_Size, cGraphsLayout::kMaxSize) << layout.Left(80);
            largest = std::max(largest, entry.m_Size);
        }
        // This needs a second pass, since the largest share is known only after the first. The
        // integer division rounds the lower limit down.
        for (const cGraphsLayout::sEntry& entry : entries)
            ASSERT_GE(entry.m_Size, largest / cGraphsLayout::kMaxSizeRatio) << layout.Left(80);
    }
}

TEST_F(cHostileStringsTest, AnyLayoutStringLeavesTheFrameBetweenOneAndTheMostViews)
{
    std::vector<wxString> strings = HostileTable();
    for (const wxString& text : RandomStrings(100))
        strings.push_back("format2|" + text);
    cAssertReport::cCapture capture;
    for (const wxString& layout : strings)
    {
        // The frame keeps its state from one layout to the next, so a string it cannot use must
        // still leave at least one view and never more than the maximum.
        m_Frame->SetGraphsLayout(layout);
        const int views = Graphs()->GetViewCount();
        ASSERT_GE(views, 1) << layout.Left(80);
        ASSERT_LE(views, cGraphsLayout::kMaxViews) << layout.Left(80);
    }
    m_Frame->UpdateAll();
    DrawAll();
    EXPECT_EQ(capture.Count(), 0u) << cAssertReport::Format(capture.Failures().front());
}

// Bytes that are no UTF-8 in the file: the library then reads the whole file as Latin-1, and
// the session and the presets come back as whatever text that makes.
TEST(HostileConfigFile, InvalidUtf8InTheSessionAndThePresetsStillGivesAWindowWithViews)
{
    // The file must be complete before the frame opens. The bytes ff and fe never occur in UTF-8,
    // and c3 must be followed by a continuation byte, which 28, an opening bracket, is not.
    RemoveConfigFile();
    const std::string text = "[session]\nrestore=1\n"
                             "graphs=format2|type=1;data=\xff\xfe;|type=3;size=\xc3\x28;|\n"
                             "perspective=layout2|name=\xff;caption=\xfe|\n"
                             "[presets/preset0]\nname=\xc3\x28\xff\npanes=\xff\ngraphs=\xfe|\n";
    // Written as raw bytes, because going through a wxString would convert the very bytes under
    // test. Closing the file flushes it before the frame is opened.
    std::FILE* file = std::fopen((cTestHome::GetPath() + "/.Trackscope").fn_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);

    cAssertReport::cCapture capture;
    cMainFrame* frame = OpenMainFrame();
    ASSERT_NE(frame, nullptr);
    // Both views survive although the values of data and size in them are unusable: a bad value
    // does not cost the view.
    EXPECT_EQ(frame->GetGraphs()->GetViewCount(), 2);
    // Default, Driving and the stored one.
    ASSERT_EQ(frame->GetPresets()->GetCount(), 3);
    // Presets count from 0, so 2 is the stored one, which is why the count above is an assertion
    // that stops the test. Its graphs string has no format name, yet a view must remain.
    frame->ApplyPreset(2);
    EXPECT_GE(frame->GetGraphs()->GetViewCount(), 1);
    // The capture is still active here, so an assert raised while closing the frame or deleting
    // the manager also counts.
    CloseMainFrame();
    cMgr::DeleteMgr();
    EXPECT_EQ(capture.Count(), 0u);
}

// Bad values meet different fates: a pane's number is pulled to the nearest limit or becomes 0 if
// it is no number, while a dock_size entry with a bad index or size is dropped whole.
TEST(HostilePerspectives, ADockingLayoutKeepsOnlyWhatTheDockingManagerCanTakeSafely)
{
    // The caption holds an escaped bar and an escaped semicolon, so splitting without regard to
    // the backslash would cut the pane in two.
    const wxString legend = "name=legend;caption=Leg\\|end\\;s;state=2099196;dir=2;layer=0;row=0;"
                            "pos=1;prop=100000;bestw=200;besth=150;minw=200;minh=150;maxw=-1;"
                            "maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1;";
    // An empty out means the whole layout is refused. Otherwise a pane is written back with a
    // closing semicolon even where the input had none.
    struct sCase
    {
        wxString in;
        wxString out;
    };
    // In the state cases, 4294967295 has all 32 bits set and 1073655807 is the same without bits
    // 12, 14, 16, 30 and 31. The input -1 has the same 32 bits, hence the same result. The
    // legend's 2099196 has none of those five bits set and so passes unchanged.
    const std::vector<sCase> cases{
        // What the docking manager writes comes through as it is.
        {"layout2|" + legend + "|dock_size(2,0,0)=202|",
         "layout2|" + legend + "|dock_size(2,0,0)=202|"},
        // The centre pane stays where the program put it.
        {"layout2|name=graphs;state=768;dir=5|name=log;dir=3|", "layout2|name=log;dir=3;|"},
        {"layout2|name=legend;layer=2147483647;row=-5;pos=999;prop=-1;bestw=100000;floatx=-90000|",
         "layout2|name=legend;layer=20;row=0;pos=100;prop=0;bestw=16384;floatx=-16384;|"},
        {"layout2|name=legend;dir=99;minh=abc|", "layout2|name=legend;dir=5;minh=0;|"},
        // Internal flags and destroy-on-close are dropped; the others stay.
        {"layout2|name=legend;state=4294967295|", "layout2|name=legend;state=1073655807;|"},
        {"layout2|name=legend;state=-1|", "layout2|name=legend;state=1073655807;|"},
        {"layout2|dock_size(2,0,0)=202|dock_size(99,0,0)=5|dock_size(2,2147483647,0)=5|"
         "dock_size(2,0)=5|dock_size(x,0,0)=5|dock_size(2,0,0)=-5|dock_size(2,0,0)=99999|"
         "dock_size(2,0,0)=|",
         "layout2|dock_size(2,0,0)=202|"},
        // A key the docking manager would assert on leaves the pane out.
        {"layout2|name=legend;colour=red;|name=log;dir=3|", "layout2|name=log;dir=3;|"},
        // Reading stops where the docking manager's does.
        {"layout2|name=log;dir=3||name=legend;dir=2|", "layout2|name=log;dir=3;|"},
        {"layout2|name=log;dir=3;;layer=99|", "layout2|name=log;dir=3;|"},
        {"layout1|name=log|", ""},
        {"", ""},
        {"|layout2|", ""},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(SafePerspective(c.in), c.out) << c.in;
}

// Each of these made the docking manager loop for minutes, assert or read garbage.
TEST_F(cHostileStringsTest, HostileDockingLayoutsLeaveTheGraphsShownAndTheFrameResponsive)
{
    std::vector<wxString> perspectives{
        "layout2|name=graphs;dir=99;layer=-5;row=99999999;pos=-1;prop=0;bestw=-100000;|",
        "layout2|name=legend;state=0;dir=2;layer=2147483647;row=2147483647;pos=2147483647;"
        "prop=2147483647;bestw=2147483647;besth=2147483647;minw=2147483647;minh=-2147483648;|"
        "dock_size(2,0,0)=2147483647|",
        "layout2|name=trackmap;state=-1;dir=-7;|dock_size(99,-1,-1)=-5|dock_size(2,x,y)=z|",
        "layout2|name=legend;state=16385;floatx=-90000;floaty=90000;floatw=100000;floath=-5;|",
        "layout2|name=legend;state=2099196;dir=4;minw=200000;minh=150000;maxw=1;maxh=1|",
        "layout2||||;;;===|dock_size(=|dock_size(1,2,3)=|",
        "layout2|name=properties;colour=red;|",
    };
    // A bar in the random text ends the legend pane early, and what follows is read as further
    // parts.
    for (const wxString& text : RandomStrings(200))
        perspectives.push_back("layout2|name=legend;" + text + "|");
    wxAuiManager& aui = m_Frame->GetAuiMgr();
    cAssertReport::cCapture capture;
    for (const wxString& perspective : perspectives)
    {
        // All perspectives go to the same frame in turn, so each also has to cope with the
        // arrangement the one before it left.
        m_Frame->LoadPerspective(perspective);
        m_Frame->UpdateAll();
        ASSERT_TRUE(aui.GetPane("graphs").IsShown()) << perspective;
        ASSERT_EQ(aui.GetPane("graphs").dock_direction, wxAUI_DOCK_CENTER) << perspective;
    }
    EXPECT_EQ(capture.Count(), 0u) << cAssertReport::Format(capture.Failures().front());
}
