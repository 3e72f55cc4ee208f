#pragma once

#include "util/cjobrunner.h"

#include <wx/arrstr.h>

#include <functional>
#include <memory>
#include <vector>

class cLap;

// Reads queued lap files one after the other in the background (cJobRunner, one job a file) at
// the lowest priority. Each lap is built completely on the worker and then handed to the main
// thread through the callback; the worker never touches it again. Nothing here knows of windows.
//
// A lap handed over stays "in flight" until the main thread claims it, so that laps whose event
// never arrived (the window closed first) are deleted with the loader instead of leaking.
//
// Stopping never waits long: a read in progress is asked to stop between blocks of the file, and
// one that does not end (a file on a dead network share) is abandoned; the worker, which shares
// its state with the loader, ends on its own once the read returns, without handing anything
// over.
class cLoader
{
public:
    using tHandOver = std::function<void(cLap*)>;

    // handOver runs on the worker thread; it must only queue the lap for the main thread.
    explicit cLoader(tHandOver handOver);
    // Stops the worker.
    ~cLoader();

    cLoader(const cLoader&) = delete;
    cLoader& operator=(const cLoader&) = delete;

    // What a stop leaves unfinished, and then forgets.
    struct sUnfinished
    {
        // Every file handed to Queue that has not been claimed, each once.
        std::size_t m_Count = 0;
        // Their names — read but not claimed, being read, still queued, in that order — except
        // the laps read that failed.
        wxArrayString m_Files;
    };

    // Starts the worker; false when the system cannot start a thread.
    bool Start();
    // Asks the worker to stop and waits a moment for it.
    sUnfinished Stop();

    void Queue(const wxString& fileName);
    std::size_t GetQueueLength() const;
    // The file being read now, else the next one queued; empty when there is none.
    wxString GetReading() const;
    // Takes the lap that arrived in an event; null when the loader does not know it.
    std::unique_ptr<cLap> Claim(cLap* lap);
    // Takes every lap handed over and not yet claimed, in the order they were read; nothing
    // after a stop.
    std::vector<std::unique_ptr<cLap>> ClaimAll();

    // How long a stop waits for a read in progress before it abandons it.
    static constexpr int kStopWaitMs = cJobRunner::kAbandonAfterMs;
    // Where a test may hold the worker (cJobHold): before it takes the next file.
    static constexpr const char* kFilePoint = "loader file";

private:
    struct sShared;

    std::shared_ptr<sShared> m_Shared;
    // Last: it stops first.
    cJobRunner m_Runner;
};
