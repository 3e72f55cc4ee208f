#include "cassertreport.h"

#include <wx/debug.h>

#include <cstdio>
#include <mutex>

namespace
{
std::mutex s_Lock;
cAssertReport::tSink s_Sink;
int s_Captures = 0;
std::vector<cAssertReport::sFailure> s_Captured;

void OnAssert(const wxString& file, int line, const wxString& /*func*/, const wxString& cond,
              const wxString& msg)
{
    cAssertReport::sFailure f{file, line, cond, msg};
    const wxString text = cAssertReport::Format(f);
    std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
    std::fflush(stderr);
    cAssertReport::tSink sink;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        if (s_Captures > 0)
            s_Captured.push_back(f);
        sink = s_Sink;
    }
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
