#include "cmathexpr.h"

#include "lapdata/ccarstate.h"
#include "lapdata/clap.h"
#include "cmathcache.h"
#include "cmathprogram.h"
#include "mathseries.h"
#include "util/cexception.h"
#include "util/cjob.h"
#include "util/cjobrunner.h"

#include "muparserheader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <regex>
#include <thread>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kDistance = -1; // dist: not a channel of cCarState::GetValue

// A variable an expression may read: a channel (and wheel) or the distance.
struct sVariable
{
    std::string name;
    int type;
    int wheel;
};

// The CSV's columns by their header names, then dist and t.
const std::vector<sVariable>& Variables()
{
    static const std::vector<sVariable> variables = []
    {
        std::vector<sVariable> v;
        for (int type = LOGTYPE_FIRST; type < LOGTYPE_LAST; ++type)
        {
            const std::string code(cCarState::GetLogCode(type).utf8_str());
            if (!cCarState::IsPerWheel(type))
                v.push_back({code, type, 0});
            else
                for (int wheel = WHEELTYPE_FL; wheel <= WHEELTYPE_RR; ++wheel)
                    v.push_back(
                        {code + "_" + std::string(cCarState::GetWheelCode(wheel).utf8_str()), type,
                         wheel});
        }
        v.push_back({"dist", kDistance, 0});
        v.push_back({"t", LOGTYPE_TIME, 0});
        return v;
    }();
    return variables;
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

// The variable of that name in any case ("SPD" is spd), or null.
const sVariable* FindVariable(const std::string& name)
{
    for (const sVariable& v : Variables())
        if (SameNoCase(v.name, name))
            return &v;
    return nullptr;
}

enum class eFunction
{
    DDT,
    DDIST,
    SMOOTH,
    REF,
    CHANNEL // another math channel
};

struct sLapFunction
{
    const char* name;
    eFunction function;
    int arguments;
};

const sLapFunction kLapFunctions[] = {{"ddt", eFunction::DDT, 1},
                                      {"ddist", eFunction::DDIST, 1},
                                      {"smooth", eFunction::SMOOTH, 2},
                                      {"ref", eFunction::REF, 1}};

const sLapFunction* FindLapFunction(const std::string& name)
{
    for (const sLapFunction& f : kLapFunctions)
        if (name == f.name)
            return &f;
    return nullptr;
}

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsName(const std::string& text)
{
    return !text.empty() && IsNameStart(text[0]) &&
           std::all_of(text.begin(), text.end(), IsNameChar);
}

std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

[[noreturn]] void Fail(const std::string& message)
{
    throw cException(wxString::FromUTF8(message.c_str()));
}

std::string At(std::size_t position)
{
    return " at position " + std::to_string(position + 1);
}

// Where in the text a message points: a position past its end (muParser counts where it stopped,
// which may be the end) is its last character.
std::size_t Clamp(int pos, const std::string& text)
{
    return std::min(static_cast<std::size_t>(std::max(pos, 0)), text.empty() ? 0 : text.size() - 1);
}

// muParser's error in our words, at its place in the text the user typed: the parser counts
// from 0 in the text it was given, which starts at offset in the user's. Its own mention of the
// position goes ("(position: 5)", "at expression position 5"), so that the message names one
// position, the true one.
[[noreturn]] void FailParse(const mu::ParserError& e, const std::string& text, std::size_t offset)
{
    int pos = e.GetPos();
    // Arguments without a function are found just past their closing parenthesis.
    if (e.GetCode() == mu::ecUNEXPECTED_ARG && pos > 0)
        --pos;
    const std::string token = e.GetToken();
    if (e.GetCode() == mu::ecUNASSIGNABLE_TOKEN && IsName(token))
        Fail("Unknown variable '" + token + "'" + At(offset + Clamp(pos, text)));
    if (e.GetCode() == mu::ecUNEXPECTED_PARENS && pos > 0 &&
        static_cast<std::size_t>(pos) <= text.size())
    {
        std::size_t end = pos;
        while (end > 0 && text[end - 1] == ' ')
            --end;
        std::size_t start = end;
        while (start > 0 && IsNameChar(text[start - 1]))
            --start;
        if (start < end && IsNameStart(text[start]))
            Fail("Unknown function '" + text.substr(start, end - start) + "'" + At(offset + start));
    }
    static const std::regex ownPosition(
        " *(\\(position: *[0-9]+\\)|at (expression )?position [0-9]+)");
    std::string message = std::regex_replace(e.GetMsg(), ownPosition, "");
    while (!message.empty() && (message.back() == '.' || message.back() == ' '))
        message.pop_back();
    if (pos >= 0)
        message += At(offset + Clamp(pos, text));
    Fail(message);
}

// The index of the parenthesis that closes the one at open, or npos.
std::size_t Closing(const std::string& text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i)
    {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// The arguments between the parentheses at open and close, as [start, end) ranges, split at the
// commas outside inner parentheses.
std::vector<std::pair<std::size_t, std::size_t>> Arguments(const std::string& text,
                                                           std::size_t open, std::size_t close)
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i < close; ++i)
    {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        else if (text[i] == ',' && depth == 0)
        {
            ranges.emplace_back(start, i);
            start = i + 1;
        }
    }
    ranges.emplace_back(start, close);
    // An argument starts where its text does, for the positions of its errors.
    for (auto& range : ranges)
        while (range.first < range.second && text[range.first] == ' ')
            ++range.first;
    return ranges;
}

// The limits that keep a hostile expression from taking the program's time or memory, and the
// characters muParser would take as something other than a value.
void CheckText(const std::string& text)
{
    if (text.size() > cMathExpr::kMaxLength)
        Fail("Expression too long (" + std::to_string(text.size()) + " characters, at most " +
             std::to_string(cMathExpr::kMaxLength) + ")");
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '(' && ++depth > cMathExpr::kMaxNesting)
            Fail("Too deeply nested" + At(i) + " (at most " +
                 std::to_string(cMathExpr::kMaxNesting) + " levels)");
        if (c == ')')
            --depth;
        if (c == '"')
            Fail("Text in quotes is not allowed" + At(i));
        // muParser would assign to the channel's values; comparisons stay allowed.
        const bool compared = (i > 0 && std::strchr("<>!=", text[i - 1]) != nullptr) ||
                              (i + 1 < text.size() && text[i + 1] == '=');
        if (c == '=' && !compared)
            Fail("Assignment '=' is not allowed" + At(i) + " (compare with '==')");
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            Fail("Control character" + At(i));
    }
}

// What the compiler carries through one channel's expression and the arguments in it, and what
// it learns there of the channels the expression uses.
struct sContext
{
    cMathExpr::Lookup lookup;
    std::string self; // the channel's own name, empty for an expression of no channel
    int lapFunctions = 0;
    bool insideRef = false;
    bool usesRef = false;
    // The deepest chain of channels used, outermost first.
    std::vector<std::string> deepest;
};

// A variable as the expression spells it ("SPD" for spd), which muParser is given.
struct sUse
{
    std::string spelling;
    const sVariable* variable;
};
} // namespace

struct sCall;

struct cMathExpr::sNode
{
    std::string text; // for muParser: every lap function replaced by a variable
    std::vector<sUse> variables;
    std::vector<sCall> calls;
    // Whether muParser's program of the text gives muParser's own values: not known yet (0),
    // yes (1), no (-1). Every program of one text has the same steps; the first run tells.
    mutable std::atomic<int> programAgrees{0};
};

struct sCall
{
    std::string variable;
    eFunction function;
    std::unique_ptr<cMathExpr::sNode> argument; // the lap function's
    std::shared_ptr<const cMathExpr> channel;   // the math channel's
    double metres = 0.0;
};

namespace
{
std::unique_ptr<cMathExpr::sNode> Compile(const std::string& text, std::size_t offset,
                                          sContext& context);

// smooth's window: a number the expression gives without any channel.
double Metres(const std::string& text, std::size_t offset)
{
    double metres = kNaN;
    try
    {
        mu::Parser parser;
        parser.SetExpr(text);
        metres = parser.Eval();
    }
    catch (const mu::ParserError& e)
    {
        if (e.GetCode() == mu::ecUNASSIGNABLE_TOKEN && IsName(e.GetToken()))
            Fail("The window of smooth must be a number of metres, not '" + e.GetToken() + "'" +
                 At(offset + e.GetPos()));
        FailParse(e, text, offset);
    }
    if (!(metres >= 0.0) || !std::isfinite(metres))
        Fail("The window of smooth must be 0 metres or more" + At(offset));
    return metres;
}

// Takes the lap functions out of node->text, from left to right, into calls.
void TakeLapFunctions(cMathExpr::sNode& node, std::size_t offset, sContext& context)
{
    std::string& text = node.text;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')
        {
            // A number's exponent is not a name.
            while (i < text.size() && (IsNameChar(text[i]) || text[i] == '.'))
                ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-') &&
                (text[i - 1] == 'e' || text[i - 1] == 'E'))
                ++i;
            continue;
        }
        if (!IsNameStart(text[i]))
        {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && IsNameChar(text[i]))
            ++i;
        const sLapFunction* function = FindLapFunction(text.substr(start, i - start));
        std::size_t open = i;
        while (open < text.size() && text[open] == ' ')
            ++open;
        if (!function || open >= text.size() || text[open] != '(')
            continue;
        const std::string where = At(offset + start);
        const std::size_t close = Closing(text, open);
        if (close == std::string::npos)
            Fail(std::string("Missing ')' for ") + function->name + where);
        const auto arguments = Arguments(text, open, close);
        if (static_cast<int>(arguments.size()) != function->arguments)
            Fail(std::string(function->name) +
                 (function->arguments == 1 ? " takes one argument" : " takes two arguments") +
                 where);
        if (++context.lapFunctions > cMathExpr::kMaxLapFunctions)
            Fail("Too many uses of ddt, ddist, smooth and ref (at most " +
                 std::to_string(cMathExpr::kMaxLapFunctions) + ")" + where);
        if (function->function == eFunction::REF && context.insideRef)
            Fail("ref inside ref" + where + ": the reference lap has no reference of its own");
        if (function->function == eFunction::REF)
            context.usesRef = true;

        sCall call;
        call.function = function->function;
        const bool wasInsideRef = context.insideRef;
        context.insideRef = wasInsideRef || function->function == eFunction::REF;
        const auto [argStart, argEnd] = arguments.front();
        call.argument =
            Compile(text.substr(argStart, argEnd - argStart), offset + argStart, context);
        context.insideRef = wasInsideRef;
        if (function->function == eFunction::SMOOTH)
            call.metres =
                Metres(text.substr(arguments[1].first, arguments[1].second - arguments[1].first),
                       offset + arguments[1].first);

        // A variable as long as the call keeps every later position where the user typed it.
        const std::size_t length = close + 1 - start;
        call.variable = "_" + std::to_string(node.calls.size());
        call.variable.resize(std::max(length, call.variable.size()), '_');
        text.replace(start, length, call.variable);
        i = start + call.variable.size();
        node.calls.push_back(std::move(call));
    }
}

std::string Chain(const std::string& self, const std::vector<std::string>& below)
{
    std::string chain = self;
    for (const std::string& name : below)
        chain += (chain.empty() ? "" : " -> ") + name;
    return chain;
}

// Another math channel that the expression uses by name; false when there is none by that name.
bool UseChannel(cMathExpr::sNode& node, const std::string& name, sContext& context)
{
    if (!context.self.empty() && SameNoCase(name, context.self))
        Fail("Math channels use each other in a cycle: " + context.self + " -> " + name);
    std::shared_ptr<const cMathExpr> used;
    if (context.lookup)
        used = context.lookup(wxString::FromUTF8(name.c_str()));
    if (!used)
        return false; // left undefined, muParser names it with its position
    if (used->GetDepth() >= cMathExpr::kMaxChannelDepth)
    {
        std::vector<std::string> below{name};
        below.insert(below.end(), used->GetDeepest().begin(), used->GetDeepest().end());
        Fail("Math channels use each other more than " +
             std::to_string(cMathExpr::kMaxChannelDepth) + " deep: " + Chain(context.self, below));
    }
    // The other channel's use of ref counts as this one's too.
    if (context.insideRef && used->UsesRef())
        Fail("ref inside ref, through math channel '" + name + "'");
    context.usesRef = context.usesRef || used->UsesRef();
    if (used->GetDepth() > static_cast<int>(context.deepest.size()))
    {
        context.deepest = {name};
        context.deepest.insert(context.deepest.end(), used->GetDeepest().begin(),
                               used->GetDeepest().end());
    }
    sCall call;
    call.variable = name;
    call.function = eFunction::CHANNEL;
    call.channel = std::move(used);
    node.calls.push_back(std::move(call));
    return true;
}

std::unique_ptr<cMathExpr::sNode> Compile(const std::string& text, std::size_t offset,
                                          sContext& context)
{
    auto node = std::make_unique<cMathExpr::sNode>();
    node->text = text;
    TakeLapFunctions(*node, offset, context);
    double dummy = 0.0;
    try
    {
        mu::Parser parser;
        for (const sVariable& v : Variables())
            parser.DefineVar(v.name, &dummy);
        for (const sCall& call : node->calls)
            parser.DefineVar(call.variable, &dummy);
        parser.SetExpr(node->text);
        // A copy: defining a variable changes the parser's own list.
        const mu::varmap_type used = parser.GetUsedVar();
        for (const auto& [name, address] : used)
        {
            if (const sVariable* v = FindVariable(name))
            {
                node->variables.push_back({name, v});
                if (name != v->name)
                    parser.DefineVar(name, &dummy);
            }
            else if (name[0] != '_' || name.size() < 2 || !std::isdigit(name[1]))
            {
                if (UseChannel(*node, name, context))
                    parser.DefineVar(name, &dummy);
            }
        }
        parser.Eval();
        if (parser.GetNumResults() != 1)
            Fail("One value expected, not a list separated by ','" + At(offset));
    }
    catch (const mu::ParserError& e)
    {
        FailParse(e, node->text, offset);
    }
    return node;
}

// Samples read and computed at once: few enough that a part's series stay in the processor's
// cache between reading the samples and running the program over them.
constexpr std::size_t kPart = 1024;
// A lap shorter than this is computed on one thread: a second would cost about as much to start
// as it saves.
constexpr std::size_t kMinSplit = 8192;

// The lap's samples [begin, begin + count), into samples.
void FindSamples(const cLap& lap, std::size_t begin, std::size_t count, const cCarState** samples)
{
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = lap.GetState(begin + i);
}

// A variable's values at count samples, into out.
void ReadColumn(const sVariable& v, bool mph, const cCarState* const* samples, std::size_t count,
                double* out)
{
    if (v.type == kDistance)
        for (std::size_t i = 0; i < count; ++i)
            out[i] = samples[i]->GetDistance();
    else
        cCarState::GetValues(v.type, v.wheel, mph, samples, count, out);
}

std::vector<double> Column(const cLap& lap, int type, int wheel, bool mph)
{
    const sVariable variable{std::string(), type, wheel};
    const std::size_t n = lap.GetStateCount();
    std::vector<double> column(n);
    std::vector<const cCarState*> samples(std::min(n, kPart));
    for (std::size_t begin = 0; begin < n; begin += kPart)
    {
        const std::size_t count = std::min(kPart, n - begin);
        FindSamples(lap, begin, count, samples.data());
        ReadColumn(variable, mph, samples.data(), count, column.data() + begin);
    }
    return column;
}

// Whether the job evaluated for, if any, is asked to end; at a named point a test may hold it.
bool Ending(const cJob* job, const char* point = nullptr)
{
    return job != nullptr && !job->Continue(point);
}

// What one evaluation reads: the lap, its reference, the unit and the job, and the values of the
// math channels it computed so far.
struct sRun
{
    const cLap& lap;
    const cLap* reference;
    bool mph;
    const cJob* job;
    cMathCache& cache;

    // The same evaluation on the reference lap, which has no reference of its own.
    sRun OnReference() const { return {*reference, nullptr, mph, job, cache}; }
};

std::vector<double> Run(const cMathExpr::sNode& node, const sRun& run);

std::vector<double> RunCall(const sCall& call, const sRun& run)
{
    const cLap& lap = run.lap;
    switch (call.function)
    {
    case eFunction::CHANNEL:
    {
        const std::vector<float>& values =
            call.channel->Evaluate(run.cache, lap, run.reference, run.mph, run.job);
        return std::vector<double>(values.begin(), values.end());
    }
    case eFunction::DDT:
        return mathseries::Derivative(Run(*call.argument, run),
                                      Column(lap, LOGTYPE_TIME, 0, run.mph));
    case eFunction::DDIST:
        return mathseries::Derivative(Run(*call.argument, run), Column(lap, kDistance, 0, run.mph));
    case eFunction::SMOOTH:
        return mathseries::Smooth(Run(*call.argument, run), Column(lap, kDistance, 0, run.mph),
                                  call.metres);
    case eFunction::REF:
        if (!run.reference)
            return std::vector<double>(lap.GetStateCount(), kNaN);
        return mathseries::AtDistances(Column(*run.reference, kDistance, 0, run.mph),
                                       Run(*call.argument, run.OnReference()),
                                       Column(lap, kDistance, 0, run.mph));
    }
    return {};
}

// muParser's own value of each of count samples, one at a time, as the parser reads each
// variable at the start of its buffer: each sample's value is put there in turn, and the first
// put back. (muParser's evaluation of many samples at once would start threads of its own.)
void EvaluateEach(const mu::Parser& parser, std::vector<std::vector<double>>& buffers,
                  std::size_t count, double* out)
{
    std::vector<double> first(buffers.size());
    for (std::size_t v = 0; v < buffers.size(); ++v)
        first[v] = buffers[v][0];
    for (std::size_t i = 0; i < count; ++i)
    {
        for (std::size_t v = 0; v < buffers.size(); ++v)
            buffers[v][0] = i == 0 ? first[v] : buffers[v][i];
        out[i] = parser.Eval();
    }
    for (std::size_t v = 0; v < buffers.size(); ++v)
        buffers[v][0] = first[v];
}

// The node's value at the samples [begin, end) into result, given the series of its lap
// functions whole: part by part, each part's variables read into buffers of this call's own, which
// the program then runs over. Every value depends on its own sample only, so that any range may
// be computed apart from the rest.
void RunRange(const cMathExpr::sNode& node, const cLap& lap,
              const std::vector<std::vector<double>>& calls, bool mph, std::size_t begin,
              std::size_t end, double* result, const cJob* job)
{
    const std::size_t variables = node.variables.size();
    std::vector<std::vector<double>> buffers(variables + calls.size(), std::vector<double>(kPart));
    std::vector<const cCarState*> samples(kPart);
    try
    {
        // The parser's program reads the variables at the buffers' addresses.
        mu::Parser parser;
        for (std::size_t v = 0; v < variables; ++v)
            parser.DefineVar(node.variables[v].spelling, buffers[v].data());
        for (std::size_t c = 0; c < calls.size(); ++c)
            parser.DefineVar(node.calls[c].variable, buffers[variables + c].data());
        parser.SetExpr(node.text);
        // One evaluation has muParser compile the text; its program then runs over the series
        // once it gave muParser's own values of the first part.
        parser.Eval();
        cMathProgram program;
        bool loaded = false;
        for (std::size_t part = begin; part < end && !Ending(job, cMathExpr::kBlockPoint);
             part += kPart)
        {
            const std::size_t count = std::min(kPart, end - part);
            if (variables > 0)
                FindSamples(lap, part, count, samples.data());
            for (std::size_t v = 0; v < variables; ++v)
                ReadColumn(*node.variables[v].variable, mph, samples.data(), count,
                           buffers[v].data());
            for (std::size_t c = 0; c < calls.size(); ++c)
                std::copy_n(calls[c].data() + part, count, buffers[variables + c].data());
            if (part == begin && node.programAgrees.load() == 0)
            {
                // The program's first block is checked against muParser's own values once: a
                // step read otherwise than muParser means it gives other values, and then
                // muParser computes everything.
                const std::size_t checked = std::min(count, cMathProgram::kBlock);
                EvaluateEach(parser, buffers, checked, result + part);
                loaded = program.Load(parser.GetByteCode()) &&
                         program.Agrees(result + part, checked);
                node.programAgrees.store(loaded ? 1 : -1);
            }
            else if (part == begin)
                loaded = node.programAgrees.load() > 0 && program.Load(parser.GetByteCode());
            if (loaded)
                program.Run(result + part, count);
            else
                EvaluateEach(parser, buffers, count, result + part);
        }
    }
    catch (const mu::ParserError&)
    {
        // The text compiled once already; a lap cannot make it fail.
        std::fill(result + begin, result + end, kNaN);
    }
}

// The thread that computes the second half of a long lap's series. Kept between series: a thread
// started for each one cost more than it saved.
cJobRunner& Helper()
{
    static cJobRunner helper;
    return helper;
}

// RunRange over [0, count), its halves on two threads when the machine has two cores.
void RunSplit(const cMathExpr::sNode& node, const cLap& lap,
              const std::vector<std::vector<double>>& calls, bool mph, std::size_t count,
              double* result, const cJob* job)
{
    cJobRunner& helper = Helper();
    if (count < kMinSplit || std::thread::hardware_concurrency() < 2 || !helper.Start())
    {
        RunRange(node, lap, calls, mph, 0, count, result, job);
        return;
    }
    const std::size_t half = count / 2;
    std::exception_ptr failure;
    const cJob::tId second = helper.Queue(
        [&](cJob&)
        {
            try
            {
                RunRange(node, lap, calls, mph, half, count, result, job);
            }
            catch (...)
            {
                failure = std::current_exception();
            }
        },
        cJobRunner::JOBKIND_BOUNDED);
    try
    {
        RunRange(node, lap, calls, mph, 0, half, result, job);
    }
    catch (...)
    {
        helper.Wait(second);
        throw;
    }
    helper.Wait(second);
    if (failure)
        std::rethrow_exception(failure);
}

std::vector<double> Run(const cMathExpr::sNode& node, const sRun& run)
{
    const std::size_t n = run.lap.GetStateCount();
    if (n == 0 || n > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::vector<double>(n, kNaN);
    // The lap functions need their arguments' whole series; the rest is computed sample by
    // sample. A job asked to end computes no further series, but each still has its length, for
    // the functions that take it.
    std::vector<std::vector<double>> calls;
    calls.reserve(node.calls.size());
    for (const sCall& call : node.calls)
        calls.push_back(Ending(run.job) ? std::vector<double>(n, kNaN) : RunCall(call, run));
    std::vector<double> result(n, kNaN);
    RunSplit(node, run.lap, calls, run.mph, n, result.data(), run.job);
    return result;
}

// Beyond float's range a value is infinite, as the arithmetic would have made it.
std::vector<float> ToFloat(const std::vector<double>& values)
{
    std::vector<float> out(values.size());
    constexpr double kMax = std::numeric_limits<float>::max();
    std::transform(values.begin(), values.end(), out.begin(),
                   [](double v)
                   {
                       return v > kMax    ? std::numeric_limits<float>::infinity()
                              : v < -kMax ? -std::numeric_limits<float>::infinity()
                                          : static_cast<float>(v);
                   });
    return out;
}
} // namespace

std::atomic<std::size_t> cMathExpr::s_Compiles{0};

cMathExpr::cMathExpr(const wxString& expression, const Lookup& lookup, const wxString& self)
{
    ++s_Compiles;
    const std::string text = Utf8(expression);
    CheckText(text);
    sContext context;
    context.lookup = lookup;
    context.self = Utf8(self);
    m_Root = Compile(text, 0, context);
    m_UsesRef = context.usesRef;
    m_Deepest = std::move(context.deepest);
    m_Depth = 1 + static_cast<int>(m_Deepest.size());
}

cMathExpr::~cMathExpr() = default;

std::vector<float> cMathExpr::Evaluate(const cLap& lap, const cLap* reference, bool speedInMph,
                                       const cJob* job) const
{
    cMathCache cache;
    return ToFloat(Run(*m_Root, {lap, reference, speedInMph, job, cache}));
}

const std::vector<float>& cMathExpr::Evaluate(cMathCache& cache, const cLap& lap,
                                              const cLap* reference, bool speedInMph,
                                              const cJob* job) const
{
    if (const std::vector<float>* known = cache.Find(&lap, this))
        return *known;
    return cache.Add(&lap, this, ToFloat(Run(*m_Root, {lap, reference, speedInMph, job, cache})));
}

bool cMathExpr::IsReservedName(const wxString& name)
{
    const std::string text = Utf8(name);
    if (FindVariable(text))
        return true;
    for (const sLapFunction& f : kLapFunctions)
        if (SameNoCase(text, f.name))
            return true;
    const mu::Parser parser;
    const auto taken = [&text](const auto& names)
    {
        return std::any_of(names.begin(), names.end(),
                           [&text](const auto& entry) { return SameNoCase(entry.first, text); });
    };
    return taken(parser.GetFunDef()) || taken(parser.GetConst());
}
