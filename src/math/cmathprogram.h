#pragma once

#include <cstddef>
#include <vector>

#include <string>

namespace mu
{
class ParserByteCode;
struct SToken;
} // namespace mu

// An expression muParser has compiled, run over whole series: muParser's own bulk mode runs its
// whole program once for every sample, which costs more than the arithmetic. Here each step of
// the same program runs over a block of samples at once, in tight loops the compiler can
// vectorise; "?:" computes both branches over the block and picks per sample, which is what
// muParser's jump gives for expressions without side effects. The program reads the variables
// muParser was given, at the same addresses, as series.
//
// The byte code's layout is muParser's own business, which it documents as internal: a program
// is taken only from the versions of muParser this was tested with (IsKnownVersion, of the header
// compiled against and of the library running alike), only with the steps listed here, and only
// once its first block gave what muParser gives (Agrees). Otherwise Load or Agrees says no, and
// the caller lets muParser run it.
class cMathProgram
{
public:
    // Takes the program muParser compiled; false for one that must be run by muParser. The
    // parser must stay, unchanged, while the program runs.
    bool Load(const mu::ParserByteCode& code);
    // The expression's value at every one of count samples; the variables must hold as many.
    void Run(double* result, std::size_t count);
    // Whether the program gives muParser's own values (expected) of the variables' first count
    // samples.
    bool Agrees(const double* expected, std::size_t count);

    // Whether the muParser version text ("2.3.3 (Release)") names a version whose byte code this
    // runs as muParser does.
    static bool IsKnownVersion(const std::string& version);
    // Whether both the header this was built with and the library it runs with are such a
    // version; asked once.
    static bool IsKnownParser();

    // Samples a step runs over at once: small enough that the program's stack of blocks stays in
    // the processor's cache.
    static constexpr std::size_t kBlock = 512;

private:
    // Runs the steps [from, to) over the block of length samples at offset, on the stack from
    // slot top; returns the new top.
    int Exec(std::size_t from, std::size_t to, std::size_t offset, std::size_t length, int top);
    // The deepest the stack goes running [from, to) from depth, which is left as the steps leave
    // it; -1 for a step not known or a program that does not keep its stack in order.
    int Depth(std::size_t from, std::size_t to, int& depth) const;
    double* Slot(int index) { return m_Stack.data() + static_cast<std::size_t>(index) * kBlock; }

    const mu::SToken* m_Code = nullptr;
    std::size_t m_End = 0; // the steps before muParser's end mark
    std::vector<double> m_Stack;
    // Where each value on the stack is read: its slot, or a variable's series.
    std::vector<const double*> m_Values;
};
