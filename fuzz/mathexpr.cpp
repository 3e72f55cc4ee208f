// Math channels on hostile input: the input's text up to its first zero byte is a math channel's
// expression, compiled against a library that holds it as "m" and is read back from that text as
// a library file too; the bytes after the zero are a lap file. The expression is evaluated over
// the lap with the lap as its own reference. A refused expression must say why; an accepted one
// must give one value per sample, whatever its arithmetic does (NaN and infinities allowed).

#include "fuzzlap.h"
#include "lapdata/clap.h"
#include "math/cmathlibrary.h"
#include "util/cexception.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t textSize = end ? static_cast<std::size_t>(end - data) : size;
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), textSize);

    cMathLibrary library;
    library.Import(text);
    library.Set(cMathChannel("m", "", text));
    std::shared_ptr<const cMathExpr> expr;
    try
    {
        expr = library.Compile(*library.Find("m"));
    }
    catch (const cException& e)
    {
        if (e.GetMessage().empty())
            std::abort();
        return 0;
    }
    if (!end)
        return 0;
    cLap lap("fuzz");
    if (!LoadFuzzLap(lap, end + 1, size - textSize - 1))
        return 0;
    if (expr->Evaluate(lap, &lap).size() != lap.GetStateCount())
        std::abort();
    return 0;
}
