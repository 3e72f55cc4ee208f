/*
 * Builds the page as one string, section after section. Write runs the session analysis, settles
 * the reference and the lap to compare with it, computes the corner report of those two, and hands
 * the results to the section functions, which turn them into HTML. MissingParts reads the same
 * results, and its list must be ready before the title section that prints it. Paragraph and Table
 * escape the text they are given, while Section inserts its heading and body as they are.
 */
#include "csessionreport.h"

#include "analysis/ccornerreport.h"
#include "analysis/csessionanalysis.h"
#include "ccornertable.h"
#include "csessiontables.h"
#include "draw/claptimeplot.h"
#include "draw/csvgcanvas.h"
#include "draw/ctimemapplot.h"
#include "draw/ctrackfit.h"
#include "analysis/ccornerfinder.h"
#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "model/creferencelap.h"
#include "util/markup.h"

#include <wx/datetime.h>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

namespace
{
// The lap-time chart's size in the page, in pixels: the width of A4's printable area at the
// browser's 96 pixels an inch, and low enough to leave room for the table below it.
const wxSize kChartSize(700, 260);
// As wide as the chart, so that both pictures fill the same width of the page.
const wxSize kMapSize(700, 520);
constexpr int kStartMarkerRadius = 3;

// Everything the page looks like, in the page: no style sheet from elsewhere. A section begins
// a printed page; a table row and a picture are never cut at its edge, and a long table repeats
// its labels on every page it runs over.
const char* const kStyle = R"(
@page { size: A4; margin: 12mm; }
body { font-family: "DejaVu Sans", Verdana, sans-serif; font-size: 10pt; color: #000;
       max-width: 186mm; margin: 0 auto; }
h1 { font-size: 18pt; margin: 0 0 4pt; }
h2 { font-size: 14pt; margin: 12pt 0 6pt; border-bottom: 1px solid #888; }
h3 { font-size: 11pt; margin: 10pt 0 4pt; }
section + section { break-before: page; }
table { border-collapse: collapse; font-size: 8pt; margin: 4pt 0; max-width: 100%; }
thead { display: table-header-group; }
tr, svg, figure { break-inside: avoid; }
th, td { border: 1px solid #bbb; padding: 1pt 4pt; overflow-wrap: anywhere; }
th { background: #eee; font-weight: bold; text-align: left; vertical-align: bottom; }
td.r { text-align: right; }
td.b { font-weight: bold; }
svg { max-width: 100%; height: auto; display: block; }
figure { margin: 6pt 0; }
p.coach, p.changes { white-space: pre-line; }
p.facts { margin: 2pt 0; }
ul.missing { color: #555; }
)";

// Text that comes from a lap or a file has to pass through here before it joins the markup, or a
// name with an angle bracket in it would be read as a tag. It must pass only once, since a second
// pass would escape the first one's entities.
std::string Esc(const wxString& text)
{
    return MarkupEscaped(text);
}

// Gives the colour as CSS writes it: 198, 239, 206 becomes #c6efce. The buffer holds exactly those
// seven characters and the closing null. Any transparency is dropped.
std::string Colour(const wxColour& colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.Red(), colour.Green(), colour.Blue());
    return text;
}

// A table as HTML: each cell with its colours, weight and alignment; a label's line breaks kept.
std::string Table(const cTextTable& table)
{
    std::string html = "<table><thead><tr>";
    for (const wxString& label : table.m_Columns)
    {
        // Escaping comes before the line breaks are put in; the other way round, the br tags would
        // themselves be escaped and show as text.
        std::string text = Esc(label);
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, "<br>");
        html += "<th>" + text + "</th>";
    }
    html += "</tr></thead><tbody>";
    // Black on white is what the page shows anyway, so cells in these colours carry no style of
    // their own, which keeps a long table's markup short.
    const wxColour black(0, 0, 0), white(255, 255, 255);
    for (const std::vector<cTextTable::sCell>& row : table.m_Rows)
    {
        html += "<tr>";
        for (const cTextTable::sCell& cell : row)
        {
            // The class names match the td.r and td.b rules of kStyle: a cell that is
            // right-aligned and bold gets "r b", one that is only bold gets "b", and a plain one
            // gets no class attribute.
            std::string classes = std::string(cell.m_Right ? "r" : "") +
                                  (cell.m_Bold ? (cell.m_Right ? " b" : "b") : "");
            std::string style;
            if (cell.m_Colour != black)
                style += "color:" + Colour(cell.m_Colour) + ";";
            if (cell.m_Background != white)
                style += "background:" + Colour(cell.m_Background) + ";";
            html += "<td";
            if (!classes.empty())
                html += " class=\"" + classes + "\"";
            if (!style.empty())
                html += " style=\"" + style + "\"";
            html += ">" + Esc(cell.m_Text) + "</td>";
        }
        html += "</tr>";
    }
    return html + "</tbody></table>\n";
}

// The kind becomes the class that kStyle knows the paragraph by. For coach and changes that rule
// keeps line breaks, so their text may hold several lines without any br tags.
std::string Paragraph(const char* kind, const wxString& text)
{
    return std::string("<p class=\"") + kind + "\">" + Esc(text) + "</p>\n";
}

// The body must already be finished HTML, and the id and heading plain literals, because nothing
// is escaped here. The style sheet starts a new printed page at each section that follows another.
std::string Section(const char* id, const char* heading, const std::string& body)
{
    return std::string("<section id=\"") + id + "\"><h2>" + heading + "</h2>\n" + body +
           "</section>\n";
}

// The distinct texts of the laps, in the order first met, joined by commas.
wxString Joined(const std::vector<const cLap*>& laps, wxString (*get)(const cLap&))
{
    wxArrayString seen;
    for (const cLap* lap : laps)
    {
        // Empty texts are skipped, so a lap without a player leaves no stray comma. Names A, B,
        // nothing, A come out as "A, B". The comparison minds upper and lower case.
        const wxString text = get(*lap);
        if (!text.empty() && seen.Index(text) == wxNOT_FOUND)
            seen.Add(text);
    }
    wxString joined;
    for (const wxString& text : seen)
        joined << (joined.empty() ? "" : ", ") << text;
    return joined;
}

// The first and last modification dates of the laps' files.
wxString FileDates(const std::vector<const cLap*>& laps)
{
    wxDateTime first, last;
    for (const cLap* lap : laps)
    {
        // A file removed since its lap was read has no date; that is no error of the report's.
        struct stat file;
        if (::stat(lap->GetFileName().utf8_str(), &file) != 0)
            continue;
        // The first file found sets both ends, as neither date is valid yet; later files only
        // widen the range.
        const wxDateTime when(static_cast<time_t>(file.st_mtime));
        if (!first.IsValid() || when < first)
            first = when;
        if (!last.IsValid() || when > last)
            last = when;
    }
    // Reached with no date when none of the files can be found any more.
    if (!first.IsValid())
        return "unknown";
    // The two ends are compared as text, to the minute: files saved at 14:05:10 and 14:05:50 give
    // one date, not a range from a minute to itself.
    const wxString from = first.Format("%Y-%m-%d %H:%M"), to = last.Format("%Y-%m-%d %H:%M");
    return from == to ? from : from + wxString::FromUTF8(" \xe2\x80\x93 ") + to;
}

// The lap the corner section shows against the reference: the fastest that counts, or the next
// fastest where that is the reference itself; null for none.
const cLap* ComparedLap(const cSessionAnalysis& analysis, const cLap* reference)
{
    // Laps without a time are passed over, since a time of zero would otherwise win. The
    // comparison is strict, so of two equal laps the one earlier in the analysis is kept.
    const cLap* best = nullptr;
    int bestTime = 0;
    for (const cSessionAnalysis::sLap& lap : analysis.GetLaps())
        if (lap.m_Counted && lap.m_Lap != reference && lap.m_LapTime > 0 &&
            (best == nullptr || lap.m_LapTime < bestTime))
        {
            best = lap.m_Lap;
            bestTime = lap.m_LapTime;
        }
    return best;
}

std::string TitleSection(const cSessionReport::sInput& input, const cSessionAnalysis& analysis,
                         const wxString& referenceName, const std::vector<wxString>& missing)
{
    // Needs at least one lap, which Write makes sure of by returning early for an empty session.
    // The first lap speaks for the track of the whole session.
    const cLap& first = *input.m_Laps.front();
    std::string body =
        "<h1>" + Esc(first.GetTrackName()) + " (" + Esc(first.GetTrackCode()) + ")</h1>\n";
    // Appends to body through the reference it captures, so the facts appear in the order of the
    // calls. The label goes in as it is and the text is escaped.
    const auto fact = [&body](const char* what, const wxString& text)
    { body += std::string("<p class=\"facts\"><b>") + what + ":</b> " + Esc(text) + "</p>\n"; };
    fact("Car", Joined(input.m_Laps, [](const cLap& lap) { return lap.GetCar().m_Name; }));
    fact("Players", Joined(input.m_Laps, [](const cLap& lap) { return lap.GetPlayer(); }));
    fact("Laps", wxString::Format("%zu (%zu legal)", analysis.GetSummary().m_LapCount,
                                  analysis.GetSummary().m_LegalCount));
    fact("Files", FileDates(input.m_Laps));
    fact("Reference", referenceName);
    fact("Speeds in", cCarState::s_SpeedInMph ? "mph" : "km/h");
    if (!missing.empty())
    {
        body += "<p>Not in this report:</p><ul class=\"missing\">";
        for (const wxString& line : missing)
            body += "<li>" + Esc(line) + "</li>";
        body += "</ul>\n";
    }
    return "<section id=\"title\">\n" + body + "</section>\n";
}

// Whether any lap has a time for the chart to show.
bool HasLapTime(const cSessionAnalysis& analysis)
{
    // Laps that do not count are included here. The session section and the list of missing parts
    // both ask this function, so the chart is either drawn or reported as missing, never both.
    for (const cSessionAnalysis::sLap& lap : analysis.GetLaps())
        if (lap.m_LapTime > 0)
            return true;
    return false;
}

std::string SessionSection(const cSessionAnalysis& analysis)
{
    std::string chart;
    if (HasLapTime(analysis))
    {
        // The plot draws into the canvas first, and the SVG text is taken from it afterwards. The
        // title given to GetSvg is separate from the section's heading.
        cSvgCanvas canvas(kChartSize);
        cLapTimePlot(&analysis).Draw(canvas);
        chart = "<figure id=\"lap-times\">" + canvas.GetSvg("Lap times") + "</figure>\n";
    }
    // The summary comes first, then the chart, which is an empty string when no lap has a time,
    // then the lap table. The table has no picked row and no Shown column, as both belong to a
    // window.
    return Section("session", "The session",
                   Paragraph("summary", cSessionTables::Summary(analysis)) + chart +
                       Table(cSessionTables::Laps(analysis, cSessionTables::DrivenOrder(analysis),
                                                  cSessionTables::kNoPick, false)));
}

std::string CornerSection(const cCornerReport& report, const cSessionAnalysis& analysis)
{
    std::string body;
    // The first half needs a lap to set against the reference: lap 0 of the report is the
    // reference and lap 1 the compared one. The second half rests on the session analysis alone,
    // so it can appear without the first.
    if (!report.IsEmpty() && report.GetLapCount() > 1)
    {
        // Lists the corners in track order: for three corners, 0, 1, 2. That goes with
        // kNoSortMark, which leaves the labels without a sorting mark.
        std::vector<std::size_t> corners(report.GetCornerCount());
        for (std::size_t c = 0; c < corners.size(); ++c)
            corners[c] = c;
        body += "<h3>" + Esc(report.GetLaps()[1]->GetName()) + " against " +
                Esc(report.GetLaps()[0]->GetName()) + "</h3>\n" +
                Table(cCornerTable::Make(report, corners, cCornerTable::kNoSortMark,
                                         cCarState::s_SpeedInMph,
                                         [](const wxString& name) { return name; })) +
                Paragraph("coach", report.GetCoachLine(1, cCarState::s_SpeedInMph));
    }
    if (!analysis.GetCorners().empty())
        body += "<h3>Consistency over the session</h3>\n" +
                Table(cSessionTables::Corners(analysis)) +
                Paragraph("coach", cSessionTables::Coach(analysis));
    return Section("corners", "Corner by corner", body);
}

// The compared lap's line coloured by where it gains and loses against the reference, the
// reference's corners numbered; nothing when there is no line to draw.
std::string MapSection(const cLap& lap, const cLap& reference, const wxString& referenceName)
{
    cTimeMapPlot plot;
    // The corners are found on the reference, and its track length is used, so that the labels sit
    // at the reference's corners although the line is the other lap's.
    plot.Make(lap, reference, reference.GetTrackLength(), cCornerFinder(reference).GetCorners());
    // An empty string adds nothing to the page, and it has to be returned before the first stretch
    // is read for the start marker below.
    if (plot.IsEmpty())
        return std::string();
    cSvgCanvas canvas(kMapSize);
    canvas.Clear(wxColour(255, 255, 255));
    cTrackFit fit;
    // The fit takes the extent of the lap that is drawn, not of the reference, so the whole line
    // lies within the picture.
    fit.Fit(kMapSize, 0, lap.GetMinX(), lap.GetMaxX(), lap.GetMinY(), lap.GetMaxY());
    // No selection: every stretch at the same width.
    plot.Draw(canvas, fit, 1.0f, 0.0f);
    // The first stretch begins where the lap does. Its circle is drawn after the line, so that the
    // line does not cover it.
    const cTimeMapPlot::sStretch& start = plot.GetStretches().front();
    canvas.SetPen({wxColour(0, 0, 0), 1, cCanvas::DASH_NONE});
    canvas.SetFill(wxColour(0, 0, 0));
    canvas.DrawCircle(fit.ToScreen(start.m_X, start.m_Y), kStartMarkerRadius);
    return Section("map", "The track map",
                   Paragraph("caption", lap.GetName() + " against " + referenceName +
                                            ": green where it gains time, red where it loses, "
                                            "yellow where the two are even; the dot is the "
                                            "line.") +
                       "<figure id=\"track-map\">" +
                       canvas.GetSvg("Track map: " + lap.GetName() + " against " + referenceName) +
                       "</figure>\n");
}

std::string SetupSection(const cSessionAnalysis& analysis)
{
    std::string body = Table(cSessionTables::Groups(analysis));
    std::size_t from = 0, to = 0;
    // Fills from and to when it returns true. Without a pair of set-ups to compare, the section
    // holds the table of groups only.
    if (analysis.GetDefaultComparison(from, to))
    {
        const cSessionAnalysis::sComparison comparison = analysis.Compare(from, to);
        body += Paragraph("changes", cSessionTables::Changes(analysis, comparison));
        // The fastest laps of two set-ups may not be comparable segment by segment. The text from
        // Changes says so then, and no empty table follows it.
        if (!comparison.m_Segments.empty())
            body += Table(cSessionTables::Segments(analysis, comparison));
    }
    return Section("setups", "Set-ups", body);
}
// What the report could not show, and why, for the list under its title.
std::vector<wxString> MissingParts(const cSessionAnalysis& analysis, const cLap* compared,
                                   const cCornerReport& corners)
{
    std::vector<wxString> missing;
    if (!HasLapTime(analysis))
        missing.push_back("The lap-time chart: no lap has a lap time.");
    if (analysis.GetIdeal().IsEmpty())
        missing.push_back("The ideal lap: " + analysis.GetCornerStatus());
    // The missing lap is tested first: without one the corner report was never computed and is
    // empty as well, and its status would then be given as a second reason for the same gap.
    if (compared == nullptr)
        missing.push_back("A lap against the reference: no other lap has a lap time.");
    else if (corners.IsEmpty())
        missing.push_back("Corners of a lap against the reference: " + corners.GetStatus());
    if (analysis.GetGroups().size() < 2)
        missing.push_back("A set-up comparison: the laps were driven on one set-up.");
    return missing;
}
} // namespace

std::string cSessionReport::Write(const sInput& input)
{
    std::string head = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
                       // Nothing may be fetched or run, whatever a name in the page says.
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                       "'none'; style-src 'unsafe-inline'\">\n";
    // Everything below reads the first lap, so an empty session has to be answered here, with a
    // short page that is still complete HTML.
    if (input.m_Laps.empty())
        return head + "<title>Session report</title><style>" + kStyle +
               "</style></head><body><h1>Session report</h1><p>No lap to "
               "report.</p></body></html>\n";

    cSessionAnalysis analysis;
    cSessionAnalysis::sOptions options;
    options.m_Reference = input.m_Reference;
    options.m_Mph = cCarState::s_SpeedInMph;
    // The analysis must be computed before the reference is settled, because without a choice from
    // the caller the reference is the one it has found.
    analysis.Compute(input.m_Laps, options);
    const cLap* reference =
        input.m_Reference != nullptr ? input.m_Reference : analysis.GetReference();
    const wxString referenceName = !input.m_ReferenceName.empty()
                                       ? input.m_ReferenceName
                                       : cReferenceLap::Describe(REFERENCE_FASTEST, reference);

    // Without a reference (no lap has samples) nothing is compared.
    const cLap* compared = reference != nullptr ? ComparedLap(analysis, reference) : nullptr;
    // Stays empty when there is nothing to compare, and both MissingParts and the test before the
    // corner section rely on that. When it is computed, the reference goes in first and becomes
    // lap 0 of the report.
    cCornerReport corners;
    if (compared != nullptr)
        corners.Compute(*reference, {compared});
    const std::vector<wxString> missing = MissingParts(analysis, compared, corners);

    std::string page = head + "<title>" + Esc(input.m_Laps.front()->GetTrackName()) +
                       " session report</title>\n<style>" + kStyle + "</style></head><body>\n";
    page += TitleSection(input, analysis, referenceName, missing);
    page += SessionSection(analysis);
    if (!analysis.GetIdeal().IsEmpty())
        page += Section("ideal", "The ideal lap", Table(cSessionTables::Ideal(analysis)));
    // Mirrors the two conditions inside CornerSection: if neither of its halves has anything to
    // show, the section is left out instead of standing as a bare heading.
    if ((!corners.IsEmpty() && corners.GetLapCount() > 1) || !analysis.GetCorners().empty())
        page += CornerSection(corners, analysis);
    if (compared != nullptr)
        page += MapSection(*compared, *reference, referenceName);
    if (!analysis.GetGroups().empty())
        page += SetupSection(analysis);
    return page + "</body></html>\n";
}
