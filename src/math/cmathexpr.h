#pragma once

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cJob;
class cLap;
class cMathCache;

// One math channel's expression, compiled: muParser's syntax over a lap's channels by their CSV
// codes (spd, rpm, slr_fl ...), dist, t, and the functions that need a whole lap rather than one
// sample: ddt(x), ddist(x), smooth(x, metres) and ref(x). muParser calls back with values only,
// so a pre-pass takes each of these calls out of the text, compiles its argument on its own and
// puts a variable of the same length in its place; evaluation computes the argument over the
// whole lap, applies the function to the series and hands the result to muParser as that
// variable. Names are compared without regard to case, the channels' codes as well as the math
// channels' names.
//
// Other math channels may be used by name: the lookup gives their compiled expressions, which
// this one keeps and reads the values of, so that a library compiles each channel once however
// many channels use it, and an evaluation computes each once a lap (cMathCache). Whether
// channels use each other in a cycle is the lookup's to find, as it knows which it is compiling.
//
// Immutable once compiled: any thread may evaluate it, and several at once.
class cMathExpr
{
public:
    // Another math channel by name: its compiled expression, or null when there is none by that
    // name. Throws cException with the message of the channel being compiled when the other
    // cannot be used (it does not compile itself, or uses this one).
    using Lookup = std::function<std::shared_ptr<const cMathExpr>(const wxString& name)>;

    // Throws cException with the user's message: what is wrong and where ("Unknown variable
    // 'spdd' at position 5", positions counted from 1). self is the channel's own name, which it
    // may not use.
    explicit cMathExpr(const wxString& expression, const Lookup& lookup = Lookup(),
                       const wxString& self = wxString());
    ~cMathExpr();
    cMathExpr(const cMathExpr&) = delete;
    cMathExpr& operator=(const cMathExpr&) = delete;

    // The value at every sample of the lap, spd in km/h or in mph; ref(x) reads the reference
    // lap, and is NaN without one. Bad arithmetic gives NaN or infinite values, never an
    // exception. A long lap is computed on two threads, in halves. With a job, its flag is looked
    // at between blocks of samples and between the series the expression needs; once the job is
    // asked to end, the values that come back are unfinished.
    std::vector<float> Evaluate(const cLap& lap, const cLap* reference = nullptr,
                                bool speedInMph = false, const cJob* job = nullptr) const;
    // The same, taking the values of the math channels it uses from the cache, computed once and
    // kept there, its own as well: several channels evaluated with one cache share them.
    const std::vector<float>& Evaluate(cMathCache& cache, const cLap& lap, const cLap* reference,
                                       bool speedInMph, const cJob* job) const;
    // Where a test may hold a job (cJobHold): before each block of samples.
    static constexpr const char* kBlockPoint = "math block";

    // How many math channels deep the expression reaches: 1 when it uses none, else one more
    // than the deepest it uses.
    int GetDepth() const { return m_Depth; }
    // Whether it reads the reference lap, itself or through a channel it uses.
    bool UsesRef() const { return m_UsesRef; }
    // The names of the deepest chain of channels it uses, outermost first.
    const std::vector<std::string>& GetDeepest() const { return m_Deepest; }

    // A name the expressions know already, in any case: a channel code, dist, t, a function or a
    // constant.
    static bool IsReservedName(const wxString& name);
    // How many expressions have been compiled since the program started: what a library costs
    // to compile, for the tests.
    static std::size_t GetCompileCount() { return s_Compiles.load(); }

    static constexpr std::size_t kMaxLength = 2000;
    static constexpr int kMaxNesting = 32;
    static constexpr int kMaxLapFunctions = 16; // ddt, ddist, smooth and ref in one channel
    static constexpr int kMaxChannelDepth = 8;  // math channels using math channels

    struct sNode;

private:
    std::unique_ptr<sNode> m_Root;
    int m_Depth = 1;
    bool m_UsesRef = false;
    // The names of the deepest chain of channels below this one, outermost first.
    std::vector<std::string> m_Deepest;

    static std::atomic<std::size_t> s_Compiles;
};
