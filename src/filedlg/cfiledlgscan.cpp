/*
 * Runs one folder walk on a worker thread and hands its reports to the window's thread through
 * CallAfter. A walk keeps the generation number it started with, and a report whose number is out
 * of date when handled is dropped. The worker shares only atomic flags for stopping and finishing;
 * the generation is compared on the window's thread.
 */
#include "cfiledlgscan.h"

#include <wx/event.h>

#include <utility>

cFileDlgScan::cFileDlgScan(wxEvtHandler* target, Progress progress, Done done)
    : m_Target(target), m_Progress(std::move(progress)), m_Done(std::move(done))
{
}

cFileDlgScan::~cFileDlgScan()
{
    // Stopping first keeps the join short; the join is needed because the walking thread uses this
    // object's members.
    Abandon();
    Join();
}

void cFileDlgScan::Join()
{
    // Even a thread that has ended must be joined, since assigning over or destroying a joinable
    // one calls std::terminate.
    if (m_Thread.joinable())
        m_Thread.join();
}

void cFileDlgScan::Start(const wxString& folder, const cRafFolder::sLimits& limits)
{
    Abandon();
    // The old walk ends at its next name.
    Join();
    m_Run = std::make_shared<sRun>();
    m_Reading = true;
    const unsigned generation = ++m_Generation;
    // The thread gets copies: the window's thread may change these members meanwhile.
    m_Thread = std::thread(
        [this, run = m_Run, generation, folder = folder.Clone(), limits, observer = m_Observer]
        {
            const auto progress = [&](std::size_t names, std::size_t laps)
            {
                if (observer)
                    observer(names);
                m_Target->CallAfter(
                    [this, generation, names, laps]
                    {
                        if (generation == m_Generation)
                            m_Progress(names, laps);
                    });
            };
            auto listing = std::make_shared<cRafFolder::sListing>(
                cRafFolder::Walk(folder, limits, run->m_Stop, progress));
            run->m_Finished = true;
            m_Target->CallAfter(
                [this, generation, listing]
                {
                    if (generation != m_Generation)
                        return;
                    m_Reading = false;
                    m_Done(*listing);
                });
        });
}

void cFileDlgScan::Stop()
{
    if (m_Run)
        m_Run->m_Stop = true;
}

void cFileDlgScan::Abandon()
{
    Stop();
    // With walk 3 awaited the number becomes 4, so its late reports no longer match, and the next
    // Start takes 5. Stop alone leaves the number, which lets the partial listing through.
    if (m_Reading)
        ++m_Generation;
    m_Reading = false;
}

bool cFileDlgScan::IsWalking() const
{
    return m_Run && !m_Run->m_Finished;
}

void cFileDlgScan::SetObserver(std::function<void(std::size_t names)> observer)
{
    // Start copies the observer into the walk, so a new one takes effect at the next Start.
    m_Observer = std::move(observer);
}
