#pragma once

#include <wx/string.h>
#include <wx/weakref.h>

#include <cstddef>

class wxFrame;
class wxGauge;

// The status bar's account of the files being read while more than one is on its way: "Loading
// 3 of 20: name" and a gauge. A batch runs from the first file queued to the last one taken; the
// text and the gauge go with it. The status line is the batch's while it runs: the file intake's
// other lines go through here and are shown only between batches. Without a status bar nothing
// shows.
class cLoadProgress
{
public:
    explicit cLoadProgress(wxFrame* frame);
    ~cLoadProgress();
    cLoadProgress(const cLoadProgress&) = delete;
    cLoadProgress& operator=(const cLoadProgress&) = delete;

    // One file more in the batch.
    void Queued();
    // count files of the batch arrived; the batch ends when none is left.
    void Taken(std::size_t count);
    // Shows the file being read now; reading empty keeps the name shown.
    void Show(const wxString& reading);
    // A line of the intake's own (the folder watched, a new lap against the best), shown at once
    // unless a batch has the status line; then it is dropped.
    void ShowOtherText(const wxString& text);

    bool IsActive() const { return m_Total > 0; }
    std::size_t GetTotal() const { return m_Total; }
    std::size_t GetDone() const { return m_Done; }
    // What the status bar says, also without one.
    const wxString& GetText() const { return m_Text; }

private:
    void End();
    // The gauge, made in the status bar's right end the first time it is needed.
    wxGauge* Gauge();

    wxFrame* m_Frame;
    std::size_t m_Total = 0;
    std::size_t m_Done = 0;
    wxString m_Reading;
    wxString m_Text;
    // The status bar owns it, and may be destroyed with it when the user hides the bar.
    wxWeakRef<wxGauge> m_Gauge;
};
