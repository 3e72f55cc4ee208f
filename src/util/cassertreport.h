#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

// Failed debug assertions are reported (file, line, condition) on standard error and to an
// optional sink such as the messages pane, and the program goes on: they flag programming
// errors, and a dialog that blocks would be worse than the fault.
class cAssertReport
{
public:
    struct sFailure
    {
        wxString file;
        int line = 0;
        wxString cond;
        wxString msg;
    };

    using tSink = std::function<void(const sFailure&)>;

    // Installs the handler; idempotent.
    static void Install();
    // Another reader of every report (called on the thread that failed the assertion).
    static void SetSink(tSink sink);
    static wxString Format(const sFailure& f);

    // Collects every assertion that fails while it lives, so tests can prove one fired.
    class cCapture
    {
    public:
        cCapture();
        ~cCapture();
        cCapture(const cCapture&) = delete;
        cCapture& operator=(const cCapture&) = delete;

        std::vector<sFailure> Failures() const;
        // True when an assertion with exactly this condition text failed.
        bool Fired(const wxString& cond) const;
        std::size_t Count() const;
        void Clear();
    };
};
