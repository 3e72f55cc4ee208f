/*
 * Evaluates a muParser expression's byte code over whole series of samples, carrying out each step
 * for a block of samples before going on to the next. Load accepts only code that Exec can follow:
 * Depth walks the steps without computing and finds how high the stack grows. Run then cuts the
 * series into blocks and has Exec work through each on the scratch stack Load sized. Load must
 * have returned true before Run or Agrees, and calls on one object must not overlap, since they
 * share that scratch stack.
 */
#include "cmathprogram.h"

#include "muparserheader.h"

#include <algorithm>
#include <cmath>

namespace
{
// The most fixed arguments a function call runs here directly, as the built-in functions take;
// muParser takes up to ten, and a call of more is left to it. A function of a list of arguments
// (min, max, sum, avg) has a negative count and takes any number.
constexpr int kMaxFixedArguments = 3;

// The versions whose byte code was read, step by step, as the tests compare it with muParser's
// own evaluation.
const char* const kKnownVersions[] = {"2.3.3"};

// The same list of operators as RunBinary computes.
bool IsBinary(mu::ECmdCode cmd)
{
    switch (cmd)
    {
    case mu::cmLE:
    case mu::cmGE:
    case mu::cmNEQ:
    case mu::cmEQ:
    case mu::cmLT:
    case mu::cmGT:
    case mu::cmADD:
    case mu::cmSUB:
    case mu::cmMUL:
    case mu::cmDIV:
    case mu::cmPOW:
    case mu::cmLAND:
    case mu::cmLOR:
        return true;
    default:
        return false;
    }
}

// Equal, the sign of a zero included, or both no number.
bool Same(double a, double b)
{
    // Plain == would take 0.0 and -0.0 for equal, though 1 / x tells them apart, and two NaNs for
    // different.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// out may be a itself, never b.
template <typename Op>
void Binary(double* out, const double* a, const double* b, std::size_t n, Op op)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = op(a[i], b[i]);
}

// Each operator as muParser computes it, a sample at a time.
void RunBinary(mu::ECmdCode cmd, double* out, const double* a, const double* b, std::size_t n)
{
    switch (cmd)
    {
    case mu::cmLE:
        return Binary(out, a, b, n, [](double x, double y) { return double(x <= y); });
    case mu::cmGE:
        return Binary(out, a, b, n, [](double x, double y) { return double(x >= y); });
    case mu::cmNEQ:
        return Binary(out, a, b, n, [](double x, double y) { return double(x != y); });
    case mu::cmEQ:
        return Binary(out, a, b, n, [](double x, double y) { return double(x == y); });
    case mu::cmLT:
        return Binary(out, a, b, n, [](double x, double y) { return double(x < y); });
    case mu::cmGT:
        return Binary(out, a, b, n, [](double x, double y) { return double(x > y); });
    case mu::cmADD:
        return Binary(out, a, b, n, [](double x, double y) { return x + y; });
    case mu::cmSUB:
        return Binary(out, a, b, n, [](double x, double y) { return x - y; });
    case mu::cmMUL:
        return Binary(out, a, b, n, [](double x, double y) { return x * y; });
    case mu::cmDIV:
        return Binary(out, a, b, n, [](double x, double y) { return x / y; });
    case mu::cmPOW:
        return Binary(out, a, b, n, [](double x, double y) { return std::pow(x, y); });
    // Both sides are computed by now, so nothing is cut short. Any value but zero counts as true,
    // NaN included.
    case mu::cmLAND:
        return Binary(out, a, b, n, [](double x, double y) { return double(x && y); });
    case mu::cmLOR:
        return Binary(out, a, b, n, [](double x, double y) { return double(x || y); });
    default:
        // Leaves out as it was, so an operator added to IsBinary alone would pass on stale values.
        return;
    }
}
} // namespace

// Without a space find gives npos and the whole text is taken: "2.3.3" and "2.3.3 (Release)" both
// match, "2.3.30" does not.
bool cMathProgram::IsKnownVersion(const std::string& version)
{
    // The number is what stands before the first space.
    const std::string number = version.substr(0, version.find(' '));
    return std::find(std::begin(kKnownVersions), std::end(kKnownVersions), number) !=
           std::end(kKnownVersions);
}

bool cMathProgram::IsKnownParser()
{
    // Checks the version of the headers and the one the linked library reports: the library writes
    // the tokens, and this code reads them by the headers' layout. Worked out once, as neither
    // changes while running.
    static const bool known = []
    {
        const mu::Parser parser;
        return IsKnownVersion(mu::ParserVersion) && IsKnownVersion(parser.GetVersion(mu::pviBRIEF));
    }();
    return known;
}

// Compares without tolerance, so Exec has to round as the expected values were rounded. A count of
// 0 gives true.
bool cMathProgram::Agrees(const double* expected, std::size_t count)
{
    std::vector<double> mine(count);
    Run(mine.data(), count);
    for (std::size_t i = 0; i < count; ++i)
        if (!Same(mine[i], expected[i]))
            return false;
    return true;
}

bool cMathProgram::Load(const mu::ParserByteCode& code)
{
    m_Code = nullptr;
    m_End = 0;
    if (!IsKnownParser() || code.GetSize() == 0)
        return false;
    // The tokens are not copied: code must outlive this program and stay unchanged.
    m_Code = code.GetBase();
    if (m_Code == nullptr)
        return false;
    while (m_End < code.GetSize() && m_Code[m_End].Cmd != mu::cmEND)
        ++m_End;
    if (m_End == code.GetSize())
        return false;
    int end = 0;
    // Exactly one value must be left: "a, b" leaves two and is refused. Code without steps has a
    // deepest of 0.
    const int deepest = Depth(0, m_End, end);
    if (deepest < 1 || end != 1)
        return false;
    // A slot of kBlock samples for each level, so Exec pushes without checking for room: a + b * c
    // holds three values at once and gets three slots.
    m_Stack.assign(static_cast<std::size_t>(deepest) * kBlock, 0.0);
    m_Values.assign(static_cast<std::size_t>(deepest), nullptr);
    return true;
}

// A dry run of [from, to): depth comes in as the number of values on the stack and goes out as the
// number left. Returns the greatest number reached, or -1 for code Exec cannot run. It must match
// Exec's pushes and pops step for step.
int cMathProgram::Depth(std::size_t from, std::size_t to, int& depth) const
{
    int deepest = depth;
    for (std::size_t k = from; k < to; ++k)
    {
        const mu::SToken& step = m_Code[k];
        switch (step.Cmd)
        {
        case mu::cmVAR:
        case mu::cmVAL:
        case mu::cmVARPOW2:
        case mu::cmVARPOW3:
        case mu::cmVARPOW4:
        case mu::cmVARMUL:
            ++depth;
            break;
        case mu::cmFUNC:
        {
            const int argc = step.Fun.argc;
            const int taken = argc >= 0 ? argc : -argc;
            if (argc > kMaxFixedArguments || depth < taken)
                return -1;
            // The arguments go and one result comes: 5 values and an argc of -4 leave 5 + 1 - 4 =
            // 2.
            depth += 1 - taken;
            break;
        }
        case mu::cmIF:
        {
            // [k + 1, else) then, [else + 1, endif) else, each leaving one value above the
            // condition's, which the choice then replaces.
            const std::size_t otherwise = k + static_cast<std::size_t>(step.Oprt.offset);
            // With IF at step 3 and an offset of 4, ELSE is at 7; its offset of 3 puts ENDIF at
            // 10. Each place is checked against to before its token is read.
            if (depth < 1 || step.Oprt.offset <= 0 || otherwise >= to ||
                m_Code[otherwise].Cmd != mu::cmELSE || m_Code[otherwise].Oprt.offset <= 0)
                return -1;
            const std::size_t endif =
                otherwise + static_cast<std::size_t>(m_Code[otherwise].Oprt.offset);
            if (endif >= to || m_Code[endif].Cmd != mu::cmENDIF)
                return -1;
            // Else starts one higher because Exec keeps the then value meanwhile. From a depth of
            // 1, then ends at 2 and else at 3.
            int yes = depth;
            int no = depth + 1;
            const int thenDeepest = Depth(k + 1, otherwise, yes);
            const int elseDeepest = Depth(otherwise + 1, endif, no);
            if (thenDeepest < 0 || elseDeepest < 0 || yes != depth + 1 || no != depth + 2)
                return -1;
            deepest = std::max({deepest, thenDeepest, elseDeepest});
            // The loop's ++k steps past ENDIF; depth stays, as the chosen value replaces the
            // condition.
            k = endif;
            continue;
        }
        default:
            if (!IsBinary(step.Cmd) || depth < 2)
                return -1;
            --depth;
            break;
        }
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

// Runs [from, to) on n samples from offset, with top values already on the stack, and returns the
// new top. m_Values[i] is a variable's series or slot i, never another slot, so writing a result
// into its first operand's slot leaves the other operands intact.
int cMathProgram::Exec(std::size_t from, std::size_t to, std::size_t offset, std::size_t n, int top)
{
    // A value on the stack is read from m_Values: a variable's own series where it is one, so
    // that no variable is copied, else its slot.
    const auto push = [this, &top](const double* values) { m_Values[top++] = values; };
    for (std::size_t k = from; k < to; ++k)
    {
        const mu::SToken& step = m_Code[k];
        switch (step.Cmd)
        {
        case mu::cmVAR:
            // The variable must be bound to a series as long as Run's count, not to a single
            // number.
            push(step.Val.ptr + offset);
            break;
        case mu::cmVAL:
            std::fill(Slot(top), Slot(top) + n, step.Val.data2);
            push(Slot(top));
            break;
        case mu::cmVARPOW2:
        case mu::cmVARPOW3:
        case mu::cmVARPOW4:
        {
            const double* x = step.Val.ptr + offset;
            double* out = Slot(top);
            // Relies on the three commands being consecutive: cmVARPOW4 gives 2 + 2 = 4. The
            // products run left to right, as squaring a square may round differently.
            const int power = 2 + (step.Cmd - mu::cmVARPOW2);
            for (std::size_t i = 0; i < n; ++i)
                out[i] = power == 2   ? x[i] * x[i]
                         : power == 3 ? x[i] * x[i] * x[i]
                                      : x[i] * x[i] * x[i] * x[i];
            push(out);
            break;
        }
        case mu::cmVARMUL:
        {
            const double* x = step.Val.ptr + offset;
            double* out = Slot(top);
            const double factor = step.Val.data;
            const double add = step.Val.data2;
            for (std::size_t i = 0; i < n; ++i)
                out[i] = x[i] * factor + add;
            push(out);
            break;
        }
        case mu::cmFUNC:
        {
            const mu::generic_callable_type& f = step.Fun.cb;
            const int argc = step.Fun.argc;
            if (argc == 0)
            {
                // Called for each sample, as the function may give a new value each time.
                double* out = Slot(top);
                for (std::size_t i = 0; i < n; ++i)
                    out[i] = f.call_fun<0>();
                push(out);
                break;
            }
            const int taken = argc > 0 ? argc : -argc;
            top -= taken;
            double* out = Slot(top);
            const double* a = m_Values[top];
            const double* b = taken > 1 ? m_Values[top + 1] : nullptr;
            const double* c = taken > 2 ? m_Values[top + 2] : nullptr;
            if (argc == 1)
                for (std::size_t i = 0; i < n; ++i)
                    out[i] = f.call_fun<1>(a[i]);
            else if (argc == 2)
                for (std::size_t i = 0; i < n; ++i)
                    out[i] = f.call_fun<2>(a[i], b[i]);
            else if (argc == 3)
                for (std::size_t i = 0; i < n; ++i)
                    out[i] = f.call_fun<3>(a[i], b[i], c[i]);
            else
            {
                // The function wants its arguments side by side, so they are gathered from their
                // series for each sample, before out[i] can overwrite the first.
                std::vector<double> args(static_cast<std::size_t>(taken));
                for (std::size_t i = 0; i < n; ++i)
                {
                    for (int j = 0; j < taken; ++j)
                        args[static_cast<std::size_t>(j)] = m_Values[top + j][i];
                    out[i] = f.call_multfun(args.data(), taken);
                }
            }
            push(out);
            break;
        }
        case mu::cmIF:
        {
            const std::size_t otherwise = k + static_cast<std::size_t>(step.Oprt.offset);
            const std::size_t endif =
                otherwise + static_cast<std::size_t>(m_Code[otherwise].Oprt.offset);
            // Both branches run for the whole block, as the condition may differ between samples;
            // functions in the branch not chosen are called too.
            Exec(k + 1, otherwise, offset, n, top);
            Exec(otherwise + 1, endif, offset, n, top + 1);
            const double* condition = m_Values[top - 1];
            const double* yes = m_Values[top];
            const double* no = m_Values[top + 1];
            double* out = Slot(top - 1);
            // A condition of -0.0 chooses else, NaN chooses then.
            for (std::size_t i = 0; i < n; ++i)
                out[i] = condition[i] == 0.0 ? no[i] : yes[i];
            m_Values[top - 1] = out;
            k = endif;
            break;
        }
        default:
        {
            // The right operand is on top: for x - y, x is at top - 1 and gives way to the result.
            --top;
            double* out = Slot(top - 1);
            RunBinary(step.Cmd, out, m_Values[top - 1], m_Values[top], n);
            m_Values[top - 1] = out;
            break;
        }
        }
    }
    return top;
}

void cMathProgram::Run(double* result, std::size_t count)
{
    for (std::size_t offset = 0; offset < count; offset += kBlock)
    {
        // The last block may be shorter: 2 * kBlock + 5 samples make two full blocks and one of 5.
        const std::size_t n = std::min(kBlock, count - offset);
        Exec(0, m_End, offset, n, 0);
        // Read through m_Values, since for a lone variable the result is its own series and slot 0
        // was never written.
        std::copy(m_Values[0], m_Values[0] + n, result + offset);
    }
}
