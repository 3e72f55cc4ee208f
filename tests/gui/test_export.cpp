// Exports: a graph's picture as PNG (read back) and SVG (parsed), the laps as CSV files through
// the export commands, failures reported with the file's name, and the menus that lead there.

#include "graph_fixture.h"

#include "app/cexportcommands.h"
#include "app/cimagesizedlg.h"
#include "lapdata/ccarstate.h"
#include "ui/event.h"
#include "ui/menuids.h"
#include "graphs/ccurve.h"
#include "graphs/cgraphcontainer.h"
#include "graphs/cgraphexport.h"
#include "graphs/cruler.h"
#include "ui/cfolderdlg.h"
#include "util/cexception.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dirctrl.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace graphtest;

namespace
{
// A fresh folder in the test's home for each test.
wxString Folder(const wxString& name)
{
    const wxString folder = cTestHome::GetPath() + "/export-" + name;
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return folder;
}

wxArrayString Files(const wxString& folder)
{
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    names.Sort();
    return names;
}

// Pixels of the colour inside a rectangle of the image.
int CountIn(const wxImage& image, const wxRect& rect, const wxColour& colour)
{
    return CountPixels(image.GetSubImage(rect), colour);
}

// The smallest rectangle around every coloured pixel: the curves, while the grid, the rulers and
// the background are grey, black or white. Smoothed edges of thin lines count too.
wxRect CurvesBox(const wxImage& image)
{
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y);
            const int g = image.GetGreen(x, y);
            const int b = image.GetBlue(x, y);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 40)
                box.Union(wxRect(x, y, 1, 1));
        }
    return box;
}

class GraphExport : public testing::Test
{
protected:
    void SetUp() override
    {
        a = laps.Add(WaveLap(2000, 1000.0f, 30.0f), "alpha");
        b = laps.Add(WaveLap(2000, 1000.0f, 50.0f), "beta");
        harness.view->AddLap(a);
        harness.view->AddLap(b);
        Flush();
    }

    cTestLaps laps;
    cGraphHarness harness;
    cLap* a = nullptr;
    cLap* b = nullptr;
};

// Records the dialogs a command opens and closes each at once, as the user's Cancel would.
class cDialogCatcher : public wxModalDialogHook
{
public:
    cDialogCatcher() { Register(); }
    ~cDialogCatcher() override { Unregister(); }

    std::vector<wxString> m_Titles;

protected:
    int Enter(wxDialog* dialog) override
    {
        // The toolkit's own file and folder dialogs keep their title as their message.
        if (const auto* file = dynamic_cast<wxFileDialog*>(dialog))
            m_Titles.push_back(file->GetMessage());
        else if (const auto* folder = dynamic_cast<wxDirDialog*>(dialog))
            m_Titles.push_back(folder->GetMessage());
        else
            m_Titles.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};
} // namespace

TEST_F(GraphExport, PngAtTheScreenSizeHasTheRulersAndBothCurves)
{
    const cGraphExport picture(harness.view);
    const wxSize natural = picture.GetNaturalSize();
    // The graph with its border, the Y ruler left of it and the X ruler below it.
    const wxSize rulers(harness.view->GetRulerY()->GetSize().x,
                        harness.view->GetRulerX()->GetSize().y);
    EXPECT_GE(natural.x, 400 + rulers.x);
    EXPECT_GE(natural.y, 200 + rulers.y);

    const wxString path = Folder("png") + "/graph.png";
    picture.SavePng(path, natural);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(image.GetSize(), natural);
    const wxRect graph(natural.x - 400, 0, 400, 200);
    // Smoothed lines keep their exact colour only here and there.
    EXPECT_GT(CountIn(image, wxRect(graph).Deflate(2), a->GetColour()), 20);
    EXPECT_GT(CountIn(image, wxRect(graph).Deflate(2), b->GetColour()), 20);
    // Ruler labels are black text left of and below the graph.
    EXPECT_GT(CountIn(image, wxRect(0, 0, natural.x - 402, 200), *wxBLACK), 20);
    EXPECT_GT(CountIn(image, wxRect(0, 202, natural.x, natural.y - 202), *wxBLACK), 20);
}

TEST_F(GraphExport, PngAtAnotherSizeScalesTheWholePicture)
{
    const cGraphExport picture(harness.view);
    const wxSize natural = picture.GetNaturalSize();
    const wxSize twice = natural * 2;
    const wxImage image = picture.Render(twice);
    ASSERT_EQ(image.GetSize(), twice);
    const wxRect graph(twice.x - 800, 0, 800, 400);
    EXPECT_GT(CountIn(image, wxRect(graph).Deflate(4), a->GetColour()), 40);
    // The Y ruler's ticks and labels stay inside its own, doubled, strip left of the graph.
    EXPECT_GT(CountIn(image, wxRect(0, 0, twice.x - 804, 400), *wxBLACK), 40);
    const wxImage narrow = picture.Render(wxSize(natural.x / 2, natural.y));
    EXPECT_EQ(narrow.GetSize(), wxSize(natural.x / 2, natural.y));

    // The curves cover the same share of the picture at every size: a picture that shows only
    // a corner of the graph stretched, or the whole graph squeezed into a corner, does not.
    const wxRect box = CurvesBox(picture.Render(natural));
    ASSERT_FALSE(box.IsEmpty());
    for (const double factor : {0.5, 2.0})
    {
        SCOPED_TRACE(factor);
        const wxSize size(static_cast<int>(natural.x * factor),
                          static_cast<int>(natural.y * factor));
        const wxRect scaled = CurvesBox(picture.Render(size));
        const double tolerance = 2 + 2 * factor;
        EXPECT_NEAR(scaled.GetLeft(), box.GetLeft() * factor, tolerance);
        EXPECT_NEAR(scaled.GetRight(), box.GetRight() * factor, tolerance);
        EXPECT_NEAR(scaled.GetTop(), box.GetTop() * factor, tolerance);
        EXPECT_NEAR(scaled.GetBottom(), box.GetBottom() * factor, tolerance);
    }
}

TEST_F(GraphExport, TheCrosshairStaysOutOfThePicture)
{
    const wxImage before =
        cGraphExport(harness.view).Render(cGraphExport(harness.view).GetNaturalSize());
    harness.graph->SetCrossHair(true);
    harness.graph->ShowCrossHair(150, 80);
    ASSERT_TRUE(harness.graph->IsCrossHairDrawn());
    const cGraphExport picture(harness.view);
    EXPECT_TRUE(SamePixels(picture.Render(picture.GetNaturalSize()), before));
    EXPECT_FALSE(harness.graph->IsCrossHairDrawn());
}

TEST_F(GraphExport, SvgIsXmlWithOnePathPerCurve)
{
    const cGraphExport picture(harness.view);
    const wxString path = Folder("svg") + "/graph.svg";
    picture.SaveSvg(path);
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(path));
    const wxXmlNode* root = doc.GetRoot();
    EXPECT_EQ(root->GetName(), "svg");
    EXPECT_EQ(root->GetAttribute("width"), wxString::Format("%d", picture.GetNaturalSize().x));
    EXPECT_EQ(root->GetAttribute("height"), wxString::Format("%d", picture.GetNaturalSize().y));

    // Paths by the stroke colour of the group that holds them.
    std::map<wxString, int> paths;
    std::function<void(const wxXmlNode*, const wxString&)> walk =
        [&](const wxXmlNode* node, const wxString& stroke)
    {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        {
            wxString inner = stroke;
            const wxString style = child->GetAttribute("style");
            if (child->GetName() == "g" && style.Contains("stroke:#"))
                inner = style.Mid(static_cast<std::size_t>(style.Find("stroke:#")) + 8, 6);
            if (child->GetName() == "path")
                ++paths[inner];
            walk(child, inner);
        }
    };
    walk(root, wxString());
    const auto hex = [](const wxColour& c) { return c.GetAsString(wxC2S_HTML_SYNTAX).Mid(1); };
    EXPECT_EQ(paths[hex(a->GetColour())], 1);
    EXPECT_EQ(paths[hex(b->GetColour())], 1);
    EXPECT_GT(paths.size(), 2u); // the grid and the rulers' ticks
}

namespace
{
// The texts of an SVG drawing with the colour each is filled with.
std::vector<std::pair<wxString, wxString>> SvgTexts(const wxString& path)
{
    std::vector<std::pair<wxString, wxString>> texts;
    wxXmlDocument doc;
    EXPECT_TRUE(doc.Load(path));
    std::function<void(const wxXmlNode*)> walk = [&](const wxXmlNode* node)
    {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        {
            if (child->GetName() == "text")
            {
                const wxString style = child->GetAttribute("style");
                const int at = style.Find("fill:#");
                texts.emplace_back(child->GetNodeContent().Strip(wxString::both),
                                   at == wxNOT_FOUND
                                       ? wxString()
                                       : style.Mid(static_cast<std::size_t>(at) + 6, 6).Lower());
            }
            walk(child);
        }
    };
    if (doc.GetRoot() != nullptr)
        walk(doc.GetRoot());
    return texts;
}
} // namespace

// Both pictures name what they show: the channel with its unit, in the unit chosen, and each
// shown lap in its own colour, above the graph; a hidden lap is left out.
TEST_F(GraphExport, PicturesCarryALegendOfTheChannelAndTheLaps)
{
    const auto hex = [](const wxColour& c)
    { return c.GetAsString(wxC2S_HTML_SYNTAX).Mid(1).Lower(); };
    const auto has = [](const std::vector<std::pair<wxString, wxString>>& texts,
                        const wxString& text, const wxString& colour)
    { return std::count(texts.begin(), texts.end(), std::make_pair(text, colour)) == 1; };
    const wxString folder = Folder("legend");
    {
        const cGraphExport picture(harness.view);
        picture.SaveSvg(folder + "/kmh.svg");
        const auto texts = SvgTexts(folder + "/kmh.svg");
        EXPECT_TRUE(has(texts, "Speed (km/h)", "000000"));
        EXPECT_TRUE(has(texts, "alpha", hex(a->GetColour())));
        EXPECT_TRUE(has(texts, "beta", hex(b->GetColour())));

        // In the PNG the lap names stand in their colours in the strip above the graph, where
        // no curve is drawn.
        const wxString png = folder + "/legend.png";
        picture.SavePng(png, picture.GetNaturalSize());
        wxImage image;
        ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
        const int graphTop =
            harness.graph->GetParent()->ScreenToClient(harness.graph->GetScreenPosition()).y;
        const int legend = image.GetHeight() - cGraphExport::kMarginBottom -
                           (harness.view->GetClientSize().y - graphTop);
        ASSERT_GT(legend, 8);
        const wxRect strip(0, 0, image.GetWidth(), legend - 2);
        EXPECT_GT(CountIn(image, strip, a->GetColour()), 3);
        EXPECT_GT(CountIn(image, strip, b->GetColour()), 3);
        EXPECT_GT(CountIn(image, strip, *wxBLACK), 10);
    }
    cCarState::s_SpeedInMph = true;
    harness.graph->GetCurve(1)->SetShown(false);
    const cGraphExport mph(harness.view);
    mph.SaveSvg(folder + "/mph.svg");
    cCarState::s_SpeedInMph = false;
    const auto texts = SvgTexts(folder + "/mph.svg");
    EXPECT_TRUE(has(texts, "Speed (mph)", "000000"));
    EXPECT_TRUE(has(texts, "alpha", hex(a->GetColour())));
    EXPECT_EQ(
        std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.first == "beta"; }),
        0);
}

// A ruler's last label sits against the end of the ruler; the picture ended there too, and the
// label was cut where the reader of the SVG set it wider than it was measured.
TEST(GraphExportRulers, TheLastLabelOfTheRulerLiesInsideThePictureWithRoomAfterIt)
{
    cTestLaps laps;
    // 20 s and 1000 m: in a graph 1000 pixels wide the last tick of either axis is its end.
    cLap* lap = laps.Add(WaveLap(2000, 1000.0f, 30.0f), "alpha");
    const wxString folder = Folder("rulers");
    for (const bool time : {false, true})
    {
        SCOPED_TRACE(time ? "time" : "distance");
        cGraphHarness harness(wxSize(1000, 200));
        harness.view->AddLap(lap);
        harness.graph->SetTimeAxis(time);
        Flush();
        const wxString last = time ? "0:20" : "1000";
        const cGraphExport picture(harness.view);
        const wxSize natural = picture.GetNaturalSize();

        // The PNG: the label's ink ends short of the picture's right edge, some pixels before it.
        const wxImage image = picture.Render(natural);
        const int rulerTop = natural.y - harness.view->GetRulerX()->GetSize().y - 4;
        int right = -1;
        for (int y = rulerTop; y < natural.y; ++y)
            for (int x = 0; x < natural.x; ++x)
                if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 &&
                    image.GetBlue(x, y) < 100)
                    right = std::max(right, x);
        EXPECT_GT(right, natural.x - 60) << "no label at the ruler's end";
        EXPECT_LT(right, natural.x - 4) << "of " << natural.x;

        // The SVG: the label as measured ends inside the picture with room to spare, and its
        // part of the drawing lets a wider setting show.
        const wxString path = folder + (time ? "/time.svg" : "/distance.svg");
        picture.SaveSvg(path);
        wxXmlDocument doc;
        ASSERT_TRUE(doc.Load(path));
        bool found = false;
        for (const wxXmlNode* part = doc.GetRoot()->GetChildren(); part; part = part->GetNext())
        {
            if (part->GetName() != "svg")
                continue;
            std::function<void(const wxXmlNode*)> walk = [&](const wxXmlNode* node)
            {
                for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
                {
                    if (child->GetName() == "text" &&
                        child->GetNodeContent().Strip(wxString::both) == last)
                    {
                        found = true;
                        double px = 0.0, x = 0.0, length = 0.0;
                        ASSERT_TRUE(part->GetAttribute("x").ToCDouble(&px));
                        ASSERT_TRUE(child->GetAttribute("x").ToCDouble(&x));
                        ASSERT_TRUE(child->GetAttribute("textLength").ToCDouble(&length));
                        EXPECT_LE(px + x + length, natural.x - 4.0);
                        EXPECT_NE(part->GetAttribute("overflow"), "hidden");
                    }
                    walk(child);
                }
            };
            walk(part);
        }
        EXPECT_TRUE(found) << last;
        harness.view->RemoveLap(lap);
    }
}

TEST_F(GraphExport, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft)
{
    const cGraphExport picture(harness.view);
    const wxString folder = Folder("missing") + "/not-there";
    for (const wxString name : {"graph.png", "graph.svg"})
    {
        const wxString path = folder + "/" + name;
        try
        {
            if (name.EndsWith(".png"))
                picture.SavePng(path, picture.GetNaturalSize());
            else
                picture.SaveSvg(path);
            FAIL() << "no error for " << name;
        }
        catch (const cException& e)
        {
            EXPECT_EQ(e.GetMessage(),
                      "Could not write \"" + path + "\": No such file or directory");
        }
    }
    EXPECT_FALSE(wxFileName::DirExists(folder));
}

TEST_F(GraphExport, SuggestedNameTellsTrackChannelAndLaps)
{
    cLap* c = laps.Add(WaveLap(200, 1000.0f, 40.0f), "gamma");
    cLap* d = laps.Add(WaveLap(200, 1000.0f, 45.0f), "delta");
    harness.view->AddLap(c);
    EXPECT_EQ(cGraphExport(harness.view).SuggestName(), "BL1 Speed - alpha, beta, gamma");
    harness.view->AddLap(d);
    harness.graph->SetChannel(LOGTYPE_TYRELOAD, WHEELTYPE_FL);
    harness.graph->SetDeltaLap(a);
    EXPECT_EQ(cGraphExport(harness.view).SuggestName(),
              "BL1 Tyre load Front Left difference - alpha, beta, gamma and 1 more");
}

// Laps named as long as lap files may be give a suggested name that, with its extension, the
// file system takes; a character is never cut in two.
TEST_F(GraphExport, ASuggestedNameFromLongLapNamesStaysWithinTheLimit)
{
    std::string accented;
    for (int i = 0; i < 125; ++i)
        accented += "\xc3\xa9";
    // Each lap its own speed: the lap manager takes no lap twice.
    float speed = 40.0f;
    for (const wxString& name : {wxString('n', 251), wxString::FromUTF8(accented)})
    {
        // Before the laps already shown, so that all three named laps have the long name.
        harness.view->RemoveLap(a);
        harness.view->RemoveLap(b);
        std::vector<cLap*> added;
        for (int i = 0; i < 3; ++i)
        {
            added.push_back(laps.Add(WaveLap(200, 1000.0f, speed++), name));
            harness.view->AddLap(added.back());
        }
        harness.view->AddLap(a);
        const wxString suggested = cGraphExport(harness.view).SuggestName();
        EXPECT_LE((suggested + ".png").utf8_str().length(), 255u);
        EXPECT_TRUE(suggested.StartsWith("BL1 Speed - " + name.Left(100))) << suggested;
        EXPECT_FALSE(wxString::FromUTF8(suggested.utf8_str()).empty());
        for (cLap* lap : added)
            harness.view->RemoveLap(lap);
    }
}

namespace
{
class ExportCommands : public testing::Test
{
protected:
    void SetUp() override
    {
        RemoveConfigFile();
        frame = OpenMainFrame();
        ASSERT_NE(frame, nullptr);
        // Each lap its own speed: the lap manager takes no lap twice.
        float speed = 30.0f;
        for (const char* name : {"one", "two", "three"})
        {
            cLap* lap = laps.Add(WaveLap(500, 100.0f, speed++), name);
            frame->GetGraphs()->ForEachView([lap](cGraphView& view) { view.AddLap(lap); });
        }
        frame->UpdateAll();
        commands = std::make_unique<cExportCommands>(
            frame, [this](const wxString& text, const wxString& context)
            { errors.push_back("Error " + context + ": " + text); });
    }
    void TearDown() override
    {
        frame->CloseAll();
        CloseMainFrame();
    }

    cMainFrame* frame = nullptr;
    cTestLaps laps;
    std::vector<wxString> errors;
    std::unique_ptr<cExportCommands> commands;
};
} // namespace

TEST_F(ExportCommands, CsvFilesForTheShownLapsOverTheSelection)
{
    cMgr::GetMgr()->GetLap(2)->SetVisible(false); // "two", in name order
    const wxString folder = Folder("csv");
    ASSERT_TRUE(commands->WriteLaps(folder, 20.0f, 30.0f));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(Files(folder), wxSplit(folder + "/one.csv," + folder + "/three.csv", ','));
    // 500 samples over 100 m: one every 0.2 m, so 20 m to 30 m holds samples 100 to 150.
    wxString text;
    wxFFile(folder + "/one.csv").ReadAll(&text);
    const wxArrayString lines = wxSplit(text.BeforeLast('\n'), '\n');
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_TRUE(lines[1].StartsWith("100,20,")) << lines[1];
    EXPECT_TRUE(lines[51].StartsWith("150,30,")) << lines[51];
}

TEST_F(ExportCommands, FailuresAreReportedNamingTheFile)
{
    const wxString notAFolder = Folder("fail") + "/plain";
    wxFFile(notAFolder, "w").Write("x");
    EXPECT_FALSE(commands->WriteLaps(notAFolder, 0.0f, 100.0f));
    // Each lap's file on its own line, in name order.
    std::vector<wxString> expected;
    for (const char* name : {"one", "three", "two"})
        expected.push_back("Error exporting: Could not write \"" + notAFolder + "/" + name +
                           ".csv\": Not a directory");
    EXPECT_EQ(errors, expected);
    EXPECT_FALSE(commands->WriteGraph(frame->GetGraphs()->GetView(0), notAFolder + "/g.png",
                                      wxSize(100, 100)));
    EXPECT_EQ(errors.size(), 4u);
}

namespace
{
// Answers the graph export's dialogs as a user would: Yes or No to replacing a file, OK to the
// picture's size. Writes down every question, and whether the file dialog would ask its own.
class cImageAnswers : public wxModalDialogHook
{
public:
    cImageAnswers() { Register(); }
    ~cImageAnswers() override { Unregister(); }

    bool replace = false;
    std::vector<wxString> questions;
    bool fileDialogAsks = true;

protected:
    int Enter(wxDialog* dialog) override
    {
        // The toolkit's file dialog would ask about the name as typed, which is not always the
        // name written: it must leave the question to the command.
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog))
        {
            fileDialogAsks = file->HasFdFlag(wxFD_OVERWRITE_PROMPT);
            return wxID_CANCEL;
        }
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
        {
            questions.push_back(message->GetMessage());
            return replace ? wxID_YES : wxID_NO;
        }
        if (dynamic_cast<cImageSizeDlg*>(dialog) != nullptr)
            return wxID_OK;
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

wxString ReadText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvISO8859_1);
    return text;
}
} // namespace

// A name typed without an extension gets the one of the type chosen; the question about
// replacing a file is asked about that file, and only when it exists, once the file dialog has
// closed.
TEST_F(ExportCommands, TheFileAskedAboutIsTheFileWritten)
{
    const struct
    {
        const char* name;
        const char* typed;
        int filter;
        const char* existing; // "" for none
        bool replace;
        const char* asked;   // "" for no question
        const char* written; // "" when nothing is written
    } cases[] = {
        {"png kept", "graph", 0, "graph.png", false, "graph.png", ""},
        {"png replaced", "graph", 0, "graph.png", true, "graph.png", "graph.png"},
        {"svg kept", "graph", 1, "graph.svg", false, "graph.svg", ""},
        {"svg replaced", "graph", 1, "graph.svg", true, "graph.svg", "graph.svg"},
        // The name as typed is not the file written: nothing to ask.
        {"typed name exists", "graph", 0, "graph", false, "", "graph.png"},
        {"nothing there", "picture.svg", 0, "", false, "", "picture.svg"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString folder = Folder("ask");
        if (*c.existing != '\0')
            wxFFile(folder + "/" + c.existing, "w").Write("old");
        cImageAnswers answers;
        answers.replace = c.replace;
        commands->ExportGraphAs(frame->GetGraphs()->GetView(0), folder + "/" + c.typed, c.filter);
        const std::vector<wxString> asked =
            *c.asked == '\0' ? std::vector<wxString>{}
                             : std::vector<wxString>{"\"" + wxString(c.asked) +
                                                     "\" exists already.\n\nReplace it?"};
        EXPECT_EQ(answers.questions, asked);
        EXPECT_TRUE(errors.empty());
        if (*c.existing != '\0' && wxString(c.existing) != c.written)
        {
            EXPECT_EQ(ReadText(folder + "/" + c.existing), "old");
        }
        if (*c.written != '\0')
        {
            const wxString text = ReadText(folder + "/" + c.written);
            EXPECT_TRUE(text.StartsWith(wxString(c.written).EndsWith(".svg") ? "<?xml" : "\x89PNG"))
                << text.Left(8);
        }
        wxArrayString expected;
        for (const char* file : {c.existing, c.written})
            if (*file != '\0' && expected.Index(folder + "/" + file) == wxNOT_FOUND)
                expected.Add(folder + "/" + file);
        expected.Sort();
        EXPECT_EQ(Files(folder), expected);
    }
    cImageAnswers answers;
    commands->ExportGraph(frame->GetGraphs()->GetView(0));
    EXPECT_FALSE(answers.fileDialogAsks);
}

TEST_F(ExportCommands, MenusAndTheGraphsMenuAskForTheFileOrFolder)
{
    cDialogCatcher catcher;
    wxCommandEvent image(wxEVT_MENU, ID_EXPORTIMAGE);
    frame->ProcessWindowEvent(image);
    wxCommandEvent csv(wxEVT_MENU, ID_EXPORTCSV);
    frame->ProcessWindowEvent(csv);
    wxCommandEvent report(wxEVT_MENU, ID_EXPORTREPORT);
    frame->ProcessWindowEvent(report);
    // From the graph's own menu the request travels through the frame.
    wxCommandEvent popup(wxEVT_MENU, cGraph::ID_EXPORTIMAGE);
    frame->GetGraphs()->GetView(0)->GetGraph()->GetEventHandler()->ProcessEvent(popup);
    Flush();
    EXPECT_EQ(catcher.m_Titles,
              (std::vector<wxString>{"Export graph as image", "Export laps as CSV into the folder",
                                     "Export report", "Export graph as image"}));

    // With every lap hidden there is nothing to export as CSV.
    PostShowLap(nullptr, false);
    Flush();
    frame->UpdateMenus();
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_EXPORTCSV));
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_EXPORTREPORT));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_EXPORTIMAGE));
}

// The report holds the laps shown, against the window's reference, and goes to the browser only
// when "Open when written" is ticked; a file that exists is replaced only when the user agrees.
TEST_F(ExportCommands, TheReportOfTheShownLapsIsOpenedWhenAsked)
{
    std::vector<wxString> opened;
    commands = std::make_unique<cExportCommands>(
        frame,
        [this](const wxString& text, const wxString& context)
        { errors.push_back("Error " + context + ": " + text); },
        [&opened](const wxString& path) { opened.push_back(path); });
    cMgr::GetMgr()->GetLap(2)->SetVisible(false); // "two", in name order
    const wxString folder = Folder("report");
    commands->ExportReportAs(folder + "/session", true);
    // Written away from the window's thread: the outcome comes to the window later.
    ASSERT_TRUE(RunUntil([this] { return !commands->IsWritingReport(); }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(opened, std::vector<wxString>{folder + "/session.html"});
    const wxString page = ReadText(folder + "/session.html");
    EXPECT_TRUE(page.StartsWith("<!DOCTYPE html>")) << page.Left(20);
    EXPECT_NE(page.Find(">one</td>"), wxNOT_FOUND);
    EXPECT_NE(page.Find(">three</td>"), wxNOT_FOUND);
    EXPECT_EQ(page.Find(">two</td>"), wxNOT_FOUND);
    EXPECT_NE(page.Find("<b>Reference:</b> " + cMgr::GetMgr()->DescribeReference()), wxNOT_FOUND);

    const struct
    {
        const char* name;
        bool open;
        bool replace;
        bool written;
    } cases[] = {{"not opened", false, true, true}, {"kept", true, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        opened.clear();
        wxFFile(folder + "/old.html", "w").Write("old");
        cImageAnswers answers;
        answers.replace = c.replace;
        commands->ExportReportAs(folder + "/old.html", c.open);
        ASSERT_TRUE(RunUntil([this] { return !commands->IsWritingReport(); }));
        EXPECT_EQ(answers.questions,
                  std::vector<wxString>{"\"old.html\" exists already.\n\nReplace it?"});
        EXPECT_EQ(ReadText(folder + "/old.html") == "old", !c.written);
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(ExportCommands, AReportThatCannotBeWrittenIsNamedAndNothingIsLeft)
{
    const wxString folder = Folder("reportfail");
    const wxString notAFolder = folder + "/plain";
    wxFFile(notAFolder, "w").Write("x");
    commands->WriteReport(notAFolder + "/r.html", true);
    ASSERT_TRUE(RunUntil([this] { return !commands->IsWritingReport(); }));
    EXPECT_EQ(errors, std::vector<wxString>{"Error exporting: Could not write \"" + notAFolder +
                                            "/r.html\": Not a directory"});
    EXPECT_EQ(Files(folder), wxArrayString(1, &notAFolder));
}

// The folder chooser said "Open", while choosing the folder writes the files into it.
TEST_F(ExportCommands, TheCsvFolderChooserSaysExportAndTheFolderChosenGetsTheFiles)
{
    const wxString folder = Folder("chosen");
    // Chooses the folder in the tree and presses the button, as a user would.
    class cChooser : public wxModalDialogHook
    {
    public:
        explicit cChooser(const wxString& folder) : m_Folder(folder) { Register(); }
        ~cChooser() override { Unregister(); }
        int Enter(wxDialog* dialog) override
        {
            auto* chooser = dynamic_cast<cFolderDlg*>(dialog);
            if (chooser == nullptr)
            {
                ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
                return wxID_CANCEL;
            }
            m_Label = chooser->GetAcceptButton()->GetLabelText();
            chooser->GetTree()->SetPath(m_Folder);
            m_Enabled = chooser->GetAcceptButton()->IsEnabled();
            return wxID_OK;
        }
        void Exit(wxDialog* /*dialog*/) override {}
        wxString m_Folder;
        wxString m_Label;
        bool m_Enabled = false;
    } chooser(folder);
    wxCommandEvent csv(wxEVT_MENU, ID_EXPORTCSV);
    frame->ProcessWindowEvent(csv);
    EXPECT_EQ(chooser.m_Label, "Export");
    EXPECT_TRUE(chooser.m_Enabled);
    wxArrayString expected;
    for (const cLap* lap : cMgr::GetMgr()->GetShownLaps())
        expected.Add(folder + "/" + lap->GetName() + ".csv");
    expected.Sort();
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(Files(folder), expected);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "3 CSV files written to " + folder);

    // One lap shown: one file, said as one.
    const auto shown = cMgr::GetMgr()->GetShownLaps();
    for (std::size_t n = 1; n < shown.size(); ++n)
        PostShowLap(const_cast<cLap*>(shown[n]), false);
    Flush();
    chooser.m_Folder = Folder("one");
    frame->ProcessWindowEvent(csv);
    EXPECT_EQ(Files(chooser.m_Folder).size(), 1u);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "1 CSV file written to " + chooser.m_Folder);
}
