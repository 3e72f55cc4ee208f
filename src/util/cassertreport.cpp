/*
 * Takes over the library's failed assertions: each one is recorded while a capture runs and
 * counted by file and line, then written to standard error and passed to the sink until its place
 * has been reported often enough. One mutex guards the sink, the captures and the counts, so that
 * a check may fail on any thread.
 */
#include "cassertreport.h"

#include <wx/debug.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace
{
std::mutex s_Lock;
cAssertReport::tSink s_Sink;
int s_Captures = 0;
std::vector<cAssertReport::sFailure> s_Captured;
// A damaged file can fail the same check once per sample; after a few reports of one place the
// rest would only bury everything else.
constexpr int kReportsPerPlace = 3;
std::map<std::pair<wxString, int>, int> s_Reported;

void OnAssert(const wxString& file, int line, const wxString& /*func*/, const wxString& cond,
              const wxString& msg)
{
    // A bare failure reads the same in every report, whatever the library calls it.
    const wxString text = cond == "\"Assert failure\"" ? wxString("wxAssertFailure") : cond;
    cAssertReport::sFailure f{file, line, text, msg};
    cAssertReport::tSink sink;
    int reported = 0;
    {
        // The sink is copied here and called after the lock is released: the mutex is not
        // recursive, so a sink that failed an assertion or set a new sink would otherwise hang.
        std::lock_guard<std::mutex> lock(s_Lock);
        if (s_Captures > 0)
            s_Captured.push_back(f);
        reported = ++s_Reported[{file, line}];
        sink = s_Sink;
    }
    // The first three failures of a place are reported in full, the fourth with a notice, later
    // ones not at all; a running capture has recorded them all by now.
    if (reported > kReportsPerPlace + 1)
        return;
    if (reported == kReportsPerPlace + 1)
        f.msg = "further failures here are not reported";
    std::fprintf(stderr, "%s\n", static_cast<const char*>(cAssertReport::Format(f).utf8_str()));
    std::fflush(stderr);
    if (sink)
        sink(f);
}
} // namespace

void cAssertReport::Install()
{
    wxSetAssertHandler(OnAssert);
}

void cAssertReport::SetSink(tSink sink)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Sink = std::move(sink);
}

wxString cAssertReport::Format(const sFailure& f)
{
    wxString text = wxString::Format("%s(%d): assertion \"%s\" failed", f.file, f.line, f.cond);
    if (!f.msg.empty())
        text << ": " << f.msg;
    return text;
}

cAssertReport::cCapture::cCapture()
{
    Install();
    std::lock_guard<std::mutex> lock(s_Lock);
    // Only the outermost capture empties the list, which all share, so a nested one also sees what
    // failed before it.
    if (s_Captures++ == 0)
        s_Captured.clear();
}

cAssertReport::cCapture::~cCapture()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    --s_Captures;
}

std::vector<cAssertReport::sFailure> cAssertReport::cCapture::Failures() const
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Captured;
}

bool cAssertReport::cCapture::Fired(const wxString& cond) const
{
    std::lock_guard<std::mutex> lock(s_Lock);
    for (const auto& f : s_Captured)
        if (f.cond == cond)
            return true;
    return false;
}

std::size_t cAssertReport::cCapture::Count() const
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Captured.size();
}

void cAssertReport::cCapture::Clear()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Captured.clear();
}
