#pragma once

#include "craffolder.h"

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

class wxEvtHandler;

// Walks a folder for the lap browser on a thread of its own, so that the window answers while a
// large tree is read: its progress and its listing come back on the window's thread. One walk at
// a time; starting another or abandoning one means nothing more of the old one is reported.
class cFileDlgScan
{
public:
    using Progress = std::function<void(std::size_t names, std::size_t laps)>;
    using Done = std::function<void(cRafFolder::sListing& listing)>;

    // target: the window whose thread the reports are handed to; it outlives this object.
    cFileDlgScan(wxEvtHandler* target, Progress progress, Done done);
    ~cFileDlgScan();
    cFileDlgScan(const cFileDlgScan&) = delete;
    cFileDlgScan& operator=(const cFileDlgScan&) = delete;

    void Start(const wxString& folder, const cRafFolder::sLimits& limits);
    // Ends the walk early; what it found by then is still reported, marked as stopped.
    void Stop();
    // Ends the walk without waiting for it; nothing more of it is reported.
    void Abandon();
    // A walk whose listing is still awaited.
    bool IsReading() const { return m_Reading; }
    // The thread is still walking, reported or not.
    bool IsWalking() const;

    // Called on the walking thread at every progress report; tests hold the walk there.
    void SetObserver(std::function<void(std::size_t names)> observer);

private:
    // What a walk shares with the window's thread; the thread keeps its own reference.
    struct sRun
    {
        std::atomic<bool> m_Stop{false};
        std::atomic<bool> m_Finished{false};
    };

    void Join();

    wxEvtHandler* m_Target;
    Progress m_Progress;
    Done m_Done;
    std::function<void(std::size_t)> m_Observer;
    std::shared_ptr<sRun> m_Run;
    // Counts the walks started and abandoned, so that a report of an old one is known.
    unsigned m_Generation = 0;
    bool m_Reading = false;
    std::thread m_Thread;
};
