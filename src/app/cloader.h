#pragma once

#include <wx/arrstr.h>
#include <wx/thread.h>

#include <functional>
#include <memory>
#include <vector>

class cLap;

// Reads queued lap files one after the other on a worker thread at the lowest priority. Each lap
// is built completely on the worker and then handed to the main thread through the callback;
// the worker never touches it again. Nothing here knows of windows.
//
// A lap handed over stays "in flight" until the main thread claims it, so that laps whose event
// never arrived (the window closed first) are deleted with the loader instead of leaking.
class cLoader : private wxThreadHelper
{
public:
    using tHandOver = std::function<void(cLap*)>;

    // handOver runs on the worker thread; it must only queue the lap for the main thread.
    explicit cLoader(tHandOver handOver);
    // Stops the worker and waits for it.
    ~cLoader() override;

    cLoader(const cLoader&) = delete;
    cLoader& operator=(const cLoader&) = delete;

    bool Start();
    // Asks the worker to stop and waits for it; returns how many files it leaves unfinished
    // (still queued, or read but never claimed), which are then forgotten.
    std::size_t Stop();

    void Queue(const wxString& fileName);
    std::size_t GetQueueLength() const;
    // Takes the lap that arrived in an event; null when the loader does not know it.
    std::unique_ptr<cLap> Claim(cLap* lap);

private:
    void* Entry() override;
    bool TakeNext(wxString& fileName);
    void HandOver(std::unique_ptr<cLap> lap);

    tHandOver m_HandOver;
    // Guards the queue and the laps in flight; held for single operations, never while reading.
    mutable wxCriticalSection m_LoadLock;
    wxArrayString m_LoadQueue;
    std::vector<std::unique_ptr<cLap>> m_InFlight;
    // Wakes the worker when a name arrives or a stop is asked for.
    wxSemaphore m_Wake;
};
