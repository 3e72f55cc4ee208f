// The session report's parts that need no browser: names escaped as markup, the SVG canvas's
// text set as text and measured without a display, and the page's sections in the order a
// reader meets them.

#include "loadedlaps.h"
#include "sessionfixture.h"

#include "draw/csvgcanvas.h"
#include "report/csessionreport.h"
#include "util/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Markup, MarkupAndCharactersNoXmlMayHoldAreWrittenAsText)
{
    const struct
    {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"Berg & \"Ruiz\" 'n'", "Berg &amp; &quot;Ruiz&quot; &#39;n&#39;"},
        // Tab and line breaks stay; other control characters become U+FFFD.
        {"a\tb\nc\x01"
         "d\x1f",
         "a\tb\nc\xef\xbf\xbd"
         "d\xef\xbf\xbd"},
        {"Sp\xc3\xa4th \xe2\x80\x93 \xf0\x9f\x8f\x81",
         "Sp\xc3\xa4th \xe2\x80\x93 \xf0\x9f\x8f\x81"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkupEscaped(wxString::FromUTF8(c.text)), c.escaped) << c.text;
}

TEST(SvgCanvas, TextIsATextElementMeasuredByItsLength)
{
    cSvgCanvas canvas(wxSize(200, 100));
    const wxSize two = canvas.GetTextExtent("WW");
    const wxSize four = canvas.GetTextExtent("WWWW");
    // The font is set at kFontPixels: a line is at least that high, and a W is wider than a
    // third of it in any sans serif.
    EXPECT_GE(two.y, cSvgCanvas::kFontPixels);
    EXPECT_GT(two.x, 2 * cSvgCanvas::kFontPixels / 3);
    EXPECT_NEAR(four.x, 2 * two.x, 2);
    canvas.SetBold(true);
    EXPECT_GT(canvas.GetTextExtent("WWWW").x, four.x);

    canvas.SetTextColour(wxColour(255, 0, 0));
    canvas.DrawText("T1 <&>", wxPoint(10, 20));
    const std::string svg = canvas.GetSvg("Map & more");
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\"", 0), 0u);
    EXPECT_NE(svg.find("<title>Map &amp; more</title>"), std::string::npos);
    // Placed by its top left corner: the baseline lies below the top, inside the line.
    const std::size_t text = svg.find("<text x=\"10\" y=\"");
    ASSERT_NE(text, std::string::npos) << svg;
    const int baseline = std::stoi(svg.substr(text + 16));
    EXPECT_GT(baseline, 20);
    EXPECT_LT(baseline, 20 + two.y);
    EXPECT_NE(svg.find("fill=\"#ff0000\" font-weight=\"bold\">T1 &lt;&amp;&gt;</text>"),
              std::string::npos)
        << svg;
}

TEST(SessionReport, TheSectionsComeInTheReadersOrderEachOnce)
{
    cLoadedLaps loaded;
    cSessionReport::sInput input;
    for (const sessionfixture::sSessionLap& lap : sessionfixture::Laps())
        input.m_Laps.push_back(loaded.Load(sessionfixture::Write(lap), lap.m_Name));
    const std::string page = cSessionReport::Write(input);
    std::size_t last = 0;
    for (const char* id : {"title", "session", "ideal", "corners", "map", "setups"})
    {
        const std::string section = std::string("<section id=\"") + id + "\">";
        const std::size_t at = page.find(section);
        ASSERT_NE(at, std::string::npos) << id;
        EXPECT_GT(at, last) << id;
        EXPECT_EQ(page.find(section, at + 1), std::string::npos) << id;
        last = at;
    }
    // Every section has something to say: nothing is listed as missing.
    EXPECT_EQ(page.find("Not in this report"), std::string::npos);
    EXPECT_EQ(page.rfind("</body></html>\n"), page.size() - 15);
}

TEST(SessionReport, NoLapGivesAPageThatSaysSo)
{
    const std::string page = cSessionReport::Write(cSessionReport::sInput());
    EXPECT_NE(page.find("<p>No lap to report.</p>"), std::string::npos);
    EXPECT_EQ(page.find("<section"), std::string::npos);
}

// Sessions the report has little to say about: it says what it leaves out and still closes
// the page.
TEST(SessionReport, BadSessionsSayWhatIsLeftOut)
{
    cLoadedLaps loaded;
    cRafWriter untimed = sessionfixture::Write(sessionfixture::Laps().front());
    untimed.splits[0] = 0;
    const cLap* fixture = loaded.Load(sessionfixture::Write(sessionfixture::Laps()[1]), "s2");
    const struct
    {
        const char* name;
        std::vector<const cLap*> laps;
        std::vector<const char*> missing;
    } cases[] = {
        {"no lap time",
         {loaded.Load(untimed, "untimed")},
         {"The lap-time chart: no lap has a lap time.",
          "A lap against the reference: no other lap has a lap time."}},
        {"one lap",
         {fixture},
         {"A lap against the reference: no other lap has a lap time.",
          "A set-up comparison: the laps were driven on one set-up."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cSessionReport::sInput input;
        input.m_Laps = c.laps;
        const std::string page = cSessionReport::Write(input);
        for (const char* line : c.missing)
            EXPECT_NE(page.find(std::string("<li>") + line + "</li>"), std::string::npos) << line;
        EXPECT_NE(page.find("<section id=\"session\">"), std::string::npos);
        EXPECT_EQ(page.find("<section id=\"map\">"), std::string::npos);
        EXPECT_EQ(page.rfind("</body></html>\n"), page.size() - 15);
    }
}
