#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class cJob;
class cLap;

// One math channel's expression, compiled: muParser's syntax over a lap's channels by their CSV
// codes (spd, rpm, slr_fl ...), dist, t, and the functions that need a whole lap rather than one
// sample: ddt(x), ddist(x), smooth(x, metres) and ref(x). muParser calls back with values only,
// so a pre-pass takes each of these calls out of the text, compiles its argument on its own and
// puts a variable of the same length in its place; evaluation computes the argument over the
// whole lap, applies the function to the series and hands the result to muParser as that
// variable. Other math channels may be used by name; a channel that uses itself, directly or
// through others, is refused.
//
// Immutable once compiled: any thread may evaluate it, and several at once.
class cMathExpr
{
public:
    // The expression of another math channel by name, or false when there is none.
    using Lookup = std::function<bool(const wxString& name, wxString& expression)>;

    // Throws cException with the user's message: what is wrong and where ("Unknown variable
    // 'spdd' at position 5", positions counted from 1).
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
    // Where a test may hold a job (cJobHold): before each block of samples.
    static constexpr const char* kBlockPoint = "math block";

    // A name the expressions know already: a channel code, dist, t, a function or a constant.
    static bool IsReservedName(const wxString& name);

    static constexpr std::size_t kMaxLength = 2000;
    static constexpr int kMaxNesting = 32;
    static constexpr int kMaxLapFunctions = 16; // ddt, ddist, smooth and ref in one channel
    static constexpr int kMaxChannelDepth = 8;  // math channels using math channels

    struct sNode;

private:
    std::unique_ptr<sNode> m_Root;
};
