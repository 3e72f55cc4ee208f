/*
 * Turns a command line into one export: lap samples as CSV, file facts, track path edges, or
 * corner, session and report tables. Run parses the arguments, refuses an output that is also an
 * input, then hands over to one Export method chosen by mode. Input goes through LoadLap, or
 * LoadComparableLaps where several laps must share a track, and messages about files go through
 * Error. An export opens its stream with Output once it has something to write, and ends in
 * Finish, which closes the stream and settles the exit status. The stream members are shared
 * state, so a method that has called Output must leave through Finish.
 */
#include "cexporttool.h"

#include "lapdata/ccarstate.h"
#include "analysis/ccornerreport.h"
#include "lapdata/clap.h"
#include "analysis/clapmatch.h"
#include "analysis/csessionanalysis.h"
#include "lapdata/ctrackpath.h"
#include "model/creferencelap.h"
#include "model/lapformats.h"
#include "report/csessionreport.h"
#include "util/cassertreport.h"

#include <wx/log.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace
{
// Printed on standard output for a help request and on standard error after wrong arguments. The
// option names are written out here by hand, so a change in ParseArgs or FindMode needs the same
// change here.
const char* const kUsage =
    "usage: trackscope-export [--mph] [--channel NAME=EXPR]... [--reference LAP.raf] [-o FILE]\n"
    "                         LAP.raf\n"
    "       trackscope-export --info [-o FILE] LAP.raf...\n"
    "       trackscope-export --track-path [-o FILE] FILE.pth\n"
    "       trackscope-export --corners [--mph] [-o FILE] REFERENCE.raf [LAP.raf...]\n"
    "       trackscope-export --session | --session-corners | --setups | --ideal\n"
    "                         [--legal] [--mph] [-o FILE] LAP.raf...\n"
    "       trackscope-export --report [--mph] [--reference LAP.raf] [-o FILE.html] LAP.raf...\n"
    "\n"
    "Writes a lap's samples as CSV (one column per channel, in display units), the facts a lap\n"
    "file records (--info), the edge points of a track path (--track-path), or where each lap\n"
    "gains or loses time against the reference, corner by corner (--corners).\n"
    "\n"
    "  --corners  the corners found on REFERENCE.raf, measured on it and on every LAP.raf of its\n"
    "             track, as CSV: corner,lap,start_m,apex_m,end_m,brake_m,entry_speed,\n"
    "             min_speed,exit_speed,time_s,delta_s; one row per corner and lap (the\n"
    "             reference first), then a row \"finish\" per lap for the stretch from the last\n"
    "             corner to the line. time_s is the time from the previous corner's end to\n"
    "             this corner's end; delta_s its difference to the reference, the deltas of a\n"
    "             lap adding up to its lap-time difference. brake_m is empty where the car\n"
    "             did not brake. A lap of another track, or of another layout of it, is\n"
    "             refused; the others are written\n"
    "  --session  the laps as a session, in the order given, as CSV: lap,player,lap_time_s,\n"
    "             gap_s,validity,setup,s1_s,s2_s,s3_s,s4_s; gap_s to the fastest lap that\n"
    "             counts, validity legal, illegal or unknown (the file's HLVC), setup the\n"
    "             set-up group (A, B ... in the order first driven)\n"
    "  --session-corners\n"
    "             the consistency corner by corner over the laps that count, the corners\n"
    "             found on the fastest: corner,best_s,best_lap,mean_s,sd_s,mean_loss_s,\n"
    "             brake_sd_m,min_speed_sd\n"
    "  --setups   the set-up groups (group,laps,fastest_lap,fastest_s,best3_mean_s,sd_s),\n"
    "             then the fields that differ between the two fastest (field,FROM,TO) and\n"
    "             their fastest laps' segment times (segment,start_m,end_m,FROM_s,TO_s,\n"
    "             delta_s)\n"
    "  --ideal    the ideal lap, each segment's best: segment,start_m,end_m,time_s,lap, then\n"
    "             a row ideal with its time\n"
    "  --report   the laps as a session, in the order given, as one HTML page that needs\n"
    "             nothing else to be read or printed: the summary, the lap-time chart and the\n"
    "             lap table, the ideal lap, the fastest lap against the reference corner by\n"
    "             corner with the session's consistency, and the set-ups; without\n"
    "             --reference the fastest lap is the reference\n"
    "  --legal    only the laps the simulator judged legal count (with the four above); a lap\n"
    "             of another track, or of another layout of it, is refused; the others are\n"
    "             written\n"
    "  --mph      speeds in mph instead of km/h\n"
    "  --channel NAME=EXPR\n"
    "             add a math channel as a column NAME after the others; EXPR uses the CSV's\n"
    "             column names (spd, thr, slr_fl ...), dist, t, muParser's operators and\n"
    "             functions, ddt(x), ddist(x), smooth(x, metres), ref(x) and the NAMEs of\n"
    "             earlier --channel options; repeatable. A bad EXPR exits with status 2\n"
    "  --reference LAP.raf\n"
    "             the lap that ref(x) reads (without it, ref(x) gives nan), or that the\n"
    "             report compares with; a lap of another track or layout is refused\n"
    "  -o FILE    write to FILE instead of standard output\n"
    "  -h, --help show this text\n";

// Exit statuses: 2 when the command line itself is refused, 1 when a file could not be read,
// compared or written. Modes that take several files can return 1 and still have written the good
// ones.
constexpr int kUsageError = 2;
constexpr int kFileError = 1;
} // namespace

// The order matters: the arguments are complete before the output is compared with the inputs, and
// that happens before an export can open anything for writing.
int cExportTool::Run(int argc, char** argv)
{
    // Assertions in the reader report on standard error and let the export go on.
    cAssertReport::Install();
    // File errors are reported once, in the tool's own words, not again by the library's log.
    const wxLogNull noLibraryMessages;
    // Help counts only as the sole argument. With anything beside it, as in "-h LAP.raf",
    // ParseArgs meets "-h" and refuses it as unexpected.
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!ParseArgs(argc, argv))
    {
        // A bad channel has said what is wrong with it; the usage would bury that.
        if (!m_BadChannel)
            std::fputs(kUsage, stderr);
        return kUsageError;
    }
    if (OutputIsAnInput())
        return kUsageError;
    // A static member, so it holds for the whole process; it is set before the export starts, so
    // that the laps and tables are handled in one unit throughout.
    cCarState::s_SpeedInMph = m_Mph;
    switch (m_Mode)
    {
    case eMode::CSV:
        return ExportCsv();
    case eMode::INFO:
        return ExportInfo();
    case eMode::TRACKPATH:
        return ExportTrackPath();
    case eMode::CORNERS:
        return ExportCorners();
    case eMode::SESSION:
    case eMode::SESSION_CORNERS:
    case eMode::SETUPS:
    case eMode::IDEAL:
        return ExportSession();
    case eMode::REPORT:
        return ExportReport();
    }
    // Reached only if m_Mode holds a value without a case above. The switch has no default, which
    // lets a compiler warn about a mode that was added but not handled.
    return kUsageError;
}

// Reads the arguments once, left to right, into the members. Rules that join two options wait
// until the loop has ended, because the mode may come last: "--legal LAP.raf --ideal" is valid. On
// false, a message has already been printed.
bool cExportTool::ParseArgs(int argc, char** argv)
{
    bool modeSet = false, optionsDone = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // A lone "-" and an empty argument count as file names. After "--" everything does, so a
        // file called "-fast.raf" can be given as "-- -fast.raf".
        if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-")
            m_Files.push_back(arg);
        else if (arg == "--")
            optionsDone = true;
        else if (arg == "--mph")
            m_Mph = true;
        else if (arg == "--legal")
            m_LegalOnly = true;
        else if (arg == "--channel" && i + 1 < argc)
        {
            // The increment takes the value along with its option, so a value may begin with a
            // dash. An option that comes last, without its value, fails the i + 1 test and ends in
            // the unexpected-argument branch, as does a second -o or --reference once the first
            // has set a path.
            if (!AddChannel(argv[++i]))
                return false;
        }
        else if (arg == "--reference" && i + 1 < argc && m_ReferencePath.empty())
            m_ReferencePath = argv[++i];
        else if (arg == "-o" && i + 1 < argc && m_OutputPath.empty())
            m_OutputPath = argv[++i];
        else if (const eMode* mode = FindMode(arg); mode != nullptr && !modeSet)
        {
            // Only the first mode option is taken. In "--info --corners" the second one falls
            // through to the error below, so modes cannot silently override each other.
            m_Mode = *mode;
            modeSet = true;
        }
        else
        {
            std::fprintf(stderr, "trackscope-export: unexpected argument '%s'\n", arg.c_str());
            return false;
        }
    }
    // The CSV export takes both options, the report only --reference, and the other modes neither.
    // Refusing them here keeps a given option from being ignored without a word.
    if ((m_Mode != eMode::CSV && !m_Channels.GetChannels().empty()) ||
        (m_Mode != eMode::CSV && m_Mode != eMode::REPORT && !m_ReferencePath.empty()))
    {
        std::fputs("trackscope-export: --channel belongs to the CSV export, --reference to the "
                   "CSV export and the report\n",
                   stderr);
        return false;
    }
    if (m_LegalOnly && !IsSessionMode())
    {
        std::fputs("trackscope-export: --legal belongs to --session, --session-corners, --setups "
                   "and --ideal\n",
                   stderr);
        return false;
    }
    // The modes that read a list of laps. The plain CSV export and the track path use only
    // m_Files.front(), so a second file is refused rather than dropped.
    const bool manyFiles = m_Mode == eMode::INFO || m_Mode == eMode::CORNERS ||
                           m_Mode == eMode::REPORT || IsSessionMode();
    if (m_Files.empty() || (!manyFiles && m_Files.size() > 1))
    {
        std::fprintf(stderr, "trackscope-export: %s\n",
                     m_Files.empty() ? "no file given"
                                     : "one file at a time, except with --info, --corners, "
                                       "--report and the session's options");
        return false;
    }
    return true;
}

// Splits NAME=EXPR at the first '=', so later ones stay in the expression: "a=b==c" gives the name
// "a" and the expression "b==c". The channel is checked against those added so far, which makes
// the order of the --channel options count.
bool cExportTool::AddChannel(const std::string& definition)
{
    // Without an '=' this is npos. The name is then the whole text, which the error message can
    // quote, but npos + 1 would wrap to 0 and make the whole text the expression too; hence the
    // test below.
    const std::size_t equals = definition.find('=');
    const std::string typedName = definition.substr(0, equals);
    // Trims the right end, then the left, so "slip = thr" names the channel "slip".
    const wxString name = wxString::FromUTF8(typedName.c_str()).Trim(true).Trim(false);
    const wxString expression = equals == std::string::npos
                                    ? wxString()
                                    : wxString::FromUTF8(definition.c_str() + equals + 1);
    const cMathChannel channel(name, wxString(), expression);
    const wxString error = equals == std::string::npos
                               ? wxString("no '=' between the name and the expression")
                               : m_Channels.Check(channel);
    if (!error.empty())
    {
        // Tells Run to leave out the usage text.
        m_BadChannel = true;
        std::fprintf(stderr, "trackscope-export: %s: %s\n",
                     static_cast<const char*>(name.utf8_str()),
                     static_cast<const char*>(error.utf8_str()));
        return false;
    }
    m_Channels.Set(channel);
    return true;
}

// Everything that can fail on the input side comes before Output, so a bad lap or reference leaves
// an existing output file as it was.
int cExportTool::ExportCsv()
{
    const std::unique_ptr<cLap> lap = LoadLap(m_Files.front(), cLap::eDetail::SAMPLES);
    if (!lap)
        return Finish(kFileError);
    std::unique_ptr<cLap> reference;
    // Loads the reference only if one was asked for; the assignment inside the condition makes a
    // failed load end the export, while no reference at all is fine and leaves the pointer null.
    if (!m_ReferencePath.empty() && !(reference = LoadLap(m_ReferencePath, cLap::eDetail::SAMPLES)))
        return Finish(kFileError);
    // ref() of a lap of another layout would read it at distances that are other places.
    const wxString refusal =
        reference ? cLapMatch::ComparisonRefusal(*reference, *lap) : wxString();
    if (!refusal.empty())
    {
        Error(m_ReferencePath, std::string(refusal.utf8_str()));
        return Finish(kFileError);
    }
    // Computed together, so that a channel that others use is computed once.
    std::vector<std::vector<float>> values = m_Channels.Evaluate(*lap, reference.get(), m_Mph);
    std::vector<sCsvColumn> columns;
    // Pairs values and names by index, so this relies on Evaluate returning one column per channel
    // in the order of GetChannels. The values are moved out, and the vector must not be read
    // afterwards.
    for (std::size_t i = 0; i < values.size(); ++i)
        columns.push_back({m_Channels.GetChannels()[i].GetName(), std::move(values[i])});
    std::FILE* out = Output();
    if (!out)
        return Finish(kFileError);
    WriteLapCsv(*lap, out, 0, lap->GetStateCount(), columns);
    return Finish(0);
}

// Goes on after a file that cannot be read and remembers the failure in the status. Output is
// asked for on each round but opens the stream only at the first readable lap; if there is none,
// the output is not touched.
int cExportTool::ExportInfo()
{
    int status = 0;
    bool first = true;
    for (const std::string& path : m_Files)
    {
        // The facts need the header and the samples' summary, not the samples.
        const std::unique_ptr<cLap> lap = LoadLap(path, cLap::eDetail::SUMMARY);
        if (!lap)
        {
            status = kFileError;
            continue;
        }
        std::FILE* out = Output();
        if (!out)
            return Finish(kFileError);
        // The flag drops only once a lap is about to be written, so a blank line separates two
        // written laps and an unreadable file adds none.
        if (!first)
            std::fputc('\n', out);
        first = false;
        WriteLapInfo(*lap, out);
    }
    return Finish(status);
}

int cExportTool::ExportTrackPath()
{
    const std::string& path = m_Files.front();
    cTrackPath trackPath;
    if (!trackPath.Load(wxString::FromUTF8(path.c_str())))
    {
        Error(path, "not a track path");
        return Finish(kFileError);
    }
    std::FILE* out = Output();
    if (!out)
        return Finish(kFileError);
    WriteTrackPath(trackPath, out);
    return Finish(0);
}

// The first file is the reference and must load, or there is nothing to measure against. A later
// lap that fails only sets the status and the rest are still reported.
int cExportTool::ExportCorners()
{
    const std::unique_ptr<cLap> reference = LoadLap(m_Files.front(), cLap::eDetail::SAMPLES);
    if (!reference)
        return Finish(kFileError);
    int status = 0;
    const std::vector<std::unique_ptr<cLap>> laps =
        LoadComparableLaps(m_Files.begin() + 1, m_Files.end(), reference.get(), status);
    // Plain pointers into laps, which the report hands back through GetLeftOut; laps must
    // therefore outlive the report.
    std::vector<const cLap*> compared;
    for (const std::unique_ptr<cLap>& lap : laps)
        compared.push_back(lap.get());
    cCornerReport report;
    report.Compute(*reference, compared);
    // The status says why the table is empty; the file itself was read.
    if (report.IsEmpty())
        Error(m_Files.front(), std::string(report.GetStatus().utf8_str()));
    // A lap left out here is named on standard error but does not change the status, unlike one
    // that was refused while loading.
    for (const cLap* lap : report.GetLeftOut())
        Error(std::string(lap->GetFileName().utf8_str()),
              "left out of the report: no samples, or values out of any physical range");
    std::FILE* out = Output();
    if (!out)
        return Finish(kFileError);
    WriteCornerCsv(report, out, m_Mph);
    return Finish(status);
}

// Returns a pointer into a static table, so it stays valid after the call; null means that the
// argument is no mode option. The CSV mode has no entry, being what runs without one.
const cExportTool::eMode* cExportTool::FindMode(const std::string& arg)
{
    static const std::pair<const char*, eMode> kModes[] = {
        {"--info", eMode::INFO},
        {"--track-path", eMode::TRACKPATH},
        {"--corners", eMode::CORNERS},
        {"--session", eMode::SESSION},
        {"--session-corners", eMode::SESSION_CORNERS},
        {"--setups", eMode::SETUPS},
        {"--ideal", eMode::IDEAL},
        {"--report", eMode::REPORT}};
    for (const auto& [name, mode] : kModes)
        if (arg == name)
            return &mode;
    return nullptr;
}

// The four modes that ExportSession serves and that accept --legal. The report also takes many
// laps but is not among them.
bool cExportTool::IsSessionMode() const
{
    return m_Mode == eMode::SESSION || m_Mode == eMode::SESSION_CORNERS ||
           m_Mode == eMode::SETUPS || m_Mode == eMode::IDEAL;
}

int cExportTool::ExportSession()
{
    // The laps of the first one's track, as the window takes them; the others are refused.
    int status = 0;
    const std::vector<std::unique_ptr<cLap>> laps =
        LoadComparableLaps(m_Files.begin(), m_Files.end(), nullptr, status);
    std::vector<const cLap*> session;
    for (const std::unique_ptr<cLap>& lap : laps)
        session.push_back(lap.get());
    cSessionAnalysis analysis;
    cSessionAnalysis::sOptions options;
    options.m_LegalOnly = m_LegalOnly;
    options.m_Mph = m_Mph;
    analysis.Compute(session, options);
    // Why a table is empty; the files themselves were read.
    const wxString why = m_Mode == eMode::SESSION  ? analysis.GetStatus()
                         : m_Mode == eMode::SETUPS ? wxString()
                                                   : analysis.GetCornerStatus();
    // With no lap loaded, each file has already had its own message, so a reason for the empty
    // table would add nothing.
    if (!why.empty() && !session.empty())
        Error(m_Files.front(), std::string(why.utf8_str()));
    std::FILE* out = Output();
    if (!out)
        return Finish(kFileError);
    std::size_t from = 0, to = 0;
    switch (m_Mode)
    {
    case eMode::SESSION_CORNERS:
        WriteSessionCornersCsv(analysis, out, m_Mph);
        break;
    case eMode::SETUPS:
        // Without a default pair, both indexes become the number of groups, one past the last:
        // with a single group, from and to are both 1, which names no group.
        if (!analysis.GetDefaultComparison(from, to))
            from = to = analysis.GetGroups().size();
        WriteSetupsCsv(analysis, from, to, out);
        break;
    case eMode::IDEAL:
        WriteIdealCsv(analysis, out);
        break;
    default:
        WriteSessionCsv(analysis, out);
        break;
    }
    return Finish(status);
}

// Builds the whole page in memory before opening the output. A lap that fails only marks the
// status, but a reference that fails ends the export, since the page would otherwise compare with
// something not asked for.
int cExportTool::ExportReport()
{
    int status = 0;
    const std::vector<std::unique_ptr<cLap>> laps =
        LoadComparableLaps(m_Files.begin(), m_Files.end(), nullptr, status);
    cSessionReport::sInput input;
    for (const std::unique_ptr<cLap>& lap : laps)
        input.m_Laps.push_back(lap.get());
    std::unique_ptr<cLap> ownReference;
    if (!m_ReferencePath.empty())
    {
        // A reference among the laps is that lap, so that it is the same row of the tables.
        for (const cLap* lap : input.m_Laps)
            if (input.m_Reference == nullptr &&
                IsSameFile(std::string(lap->GetFileName().utf8_str()), m_ReferencePath))
                input.m_Reference = lap;
        // Loaded separately only when no lap of the session is the same file. The one-element list
        // sends it through the same track check as the laps, against the first of them, or
        // unchecked if none loaded.
        if (input.m_Reference == nullptr)
        {
            const std::vector<std::string> one{m_ReferencePath};
            std::vector<std::unique_ptr<cLap>> loaded = LoadComparableLaps(
                one.begin(), one.end(), laps.empty() ? nullptr : laps.front().get(), status);
            if (loaded.empty())
                return Finish(kFileError);
            // The owner is declared outside this block because input keeps only a plain pointer,
            // which has to stay valid until the page is written.
            ownReference = std::move(loaded.front());
            input.m_Reference = ownReference.get();
        }
    }
    input.m_ReferenceName = input.m_Reference != nullptr
                                ? cReferenceLap::Describe(REFERENCE_LAP, input.m_Reference)
                                : wxString();
    const std::string page = cSessionReport::Write(input);
    std::FILE* out = Output();
    if (!out)
        return Finish(kFileError);
    // The result need not be tested here: a failed write leaves the stream's error flag set, and
    // Finish looks at it.
    std::fwrite(page.data(), 1, page.size(), out);
    return Finish(status);
}

// Loads the files in order and keeps those that match the track. The status is only ever set to
// the file error, not cleared, so the caller starts it at 0 and may pass it to several calls.
std::vector<std::unique_ptr<cLap>>
cExportTool::LoadComparableLaps(std::vector<std::string>::const_iterator first,
                             std::vector<std::string>::const_iterator last, const cLap* track,
                             int& status)
{
    std::vector<std::unique_ptr<cLap>> laps;
    for (auto file = first; file != last; ++file)
    {
        std::unique_ptr<cLap> lap = LoadLap(*file, cLap::eDetail::SAMPLES);
        // With no track given, the first lap kept becomes the measure. If the first file is
        // unreadable and the second loads, the second is accepted unchecked and the third is
        // compared with it.
        const cLap* against = track != nullptr ? track : laps.empty() ? nullptr : laps.front().get();
        const wxString refusal =
            lap && against != nullptr ? cLapMatch::ComparisonRefusal(*lap, *against) : wxString();
        if (!refusal.empty())
            Error(*file, std::string(refusal.utf8_str()));
        // A lap that did not load has an empty refusal and was already reported by LoadLap, so
        // each rejected file gets one message.
        if (!lap || !refusal.empty())
            status = kFileError;
        else
            laps.push_back(std::move(lap));
    }
    return laps;
}

// Reports a failure itself and returns null, so callers only choose whether to stop or go on. The
// detail says how much to read; exports that need the samples must ask for SAMPLES.
std::unique_ptr<cLap> cExportTool::LoadLap(const std::string& path, cLap::eDetail detail)
{
    const wxString name = wxString::FromUTF8(path.c_str());
    auto lap = std::make_unique<cLap>(cLap::NameOf(name));
    lap->Load(name, detail);
    if (lap->IsLoaded())
        return lap;
    Error(path, std::string(lap->GetLoadError().utf8_str()));
    return nullptr;
}

// Compares device and inode instead of names, so "a.raf", "./a.raf" and a link to it are the same
// file. A path that cannot be examined matches nothing.
bool cExportTool::IsSameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// An output that does not exist yet cannot be an input, and devices or pipes are let through,
// since only a regular file would lose its contents by being replaced.
bool cExportTool::OutputIsAnInput() const
{
    struct stat output;
    if (m_OutputPath.empty() || ::stat(m_OutputPath.c_str(), &output) != 0 ||
        !S_ISREG(output.st_mode))
        return false;
    std::vector<std::string> inputs = m_Files;
    if (!m_ReferencePath.empty())
        inputs.push_back(m_ReferencePath);
    for (const std::string& input : inputs)
        if (IsSameFile(input, m_OutputPath))
        {
            Error(m_OutputPath, "the output is one of the files to read (" + input + ")");
            return true;
        }
    return false;
}

// Opens the output at the first call and returns the same stream until Finish. Null means that
// opening failed and the reason has been printed.
std::FILE* cExportTool::Output()
{
    if (m_Out)
        return m_Out;
    if (m_OutputPath.empty())
        return m_Out = stdout;
    struct stat existing;
    // Something that exists but is no regular file, such as a pipe or /dev/null, is written to
    // directly, because a new file must not take its place. A directory also comes this way and
    // fails in fopen.
    if (::stat(m_OutputPath.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    {
        m_OwnedOut.reset(std::fopen(m_OutputPath.c_str(), "w"));
        if (!m_OwnedOut)
            Error(m_OutputPath, std::strerror(errno));
        return m_Out = m_OwnedOut.get();
    }
    try
    {
        m_AtomicOut = std::make_unique<cAtomicFile>(wxString::FromUTF8(m_OutputPath.c_str()));
    }
    catch (const cAtomicFile::cError& error)
    {
        Error(m_OutputPath, std::string(error.GetReason().utf8_str()));
        return nullptr;
    }
    return m_Out = m_AtomicOut->GetStream();
}

// Ends the export, whether or not a stream was opened, and returns the exit status. Without a
// stream the status passes through unchanged; a write error replaces it by the file error.
// Standard output is flushed but not closed.
int cExportTool::Finish(int status)
{
    if (!m_Out)
        return status;
    // A full disk or a closed pipe shows only here; the output is then incomplete.
    bool failed = std::fflush(m_Out) != 0 || std::ferror(m_Out);
    m_Out = nullptr;
    // release() gives up ownership first, so the stream is not closed twice. fclose stands left of
    // the || so that it runs even after an earlier failure.
    if (m_OwnedOut)
        failed = std::fclose(m_OwnedOut.release()) != 0 || failed;
    if (m_AtomicOut)
    {
        try
        {
            // Commit is reached only if flushing succeeded, so an incomplete output does not
            // replace an existing file.
            if (!failed)
                m_AtomicOut->Commit();
        }
        catch (const cAtomicFile::cError&)
        {
            failed = true;
        }
        // Unless committed, the temporary file goes and the old one stays.
        m_AtomicOut.reset();
    }
    if (failed)
    {
        Error(m_OutputPath.empty() ? "standard output" : m_OutputPath, "write error");
        return kFileError;
    }
    return status;
}

void cExportTool::Error(const std::string& file, const std::string& message)
{
    std::fprintf(stderr, "trackscope-export: %s: %s\n", file.c_str(), message.c_str());
}
