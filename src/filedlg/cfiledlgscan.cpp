/*
 * Runs each folder walk as a queued job and brings its progress and listing back through the
 * target's event queue; m_Walk names the job that Stop and Abandon act on.
 */
#include "cfiledlgscan.h"

#include <wx/event.h>

#include <memory>
#include <utility>

cFileDlgScan::cFileDlgScan(wxEvtHandler* target, Progress progress, Done done)
    : m_Progress(std::move(progress)), m_Done(std::move(done)),
      m_Runner([target](std::function<void()> call) { target->CallAfter(std::move(call)); })
{
}

void cFileDlgScan::Start(const wxString& folder, const cRafFolder::sLimits& limits)
{
    // Otherwise the old walk's listing could still arrive and clear the flag set next.
    Abandon();
    m_Reading = true;
    // The job gets copies: the window's thread may change these members meanwhile. What it
    // delivers runs on the window's thread, and only while the walk is wanted.
    m_Walk = m_Runner.Queue(
        [this, folder = folder.Clone(), limits](cJob& job)
        {
            job.Continue(kWalkPoint);
            const auto progress = [&](std::size_t names, std::size_t laps)
            {
                job.Continue(kProgressPoint);
                job.Deliver([this, names, laps] { m_Progress(names, laps); });
            };
            // Shared, since std::function needs a copyable callable; only the pointer is copied,
            // not the listing.
            auto listing = std::make_shared<cRafFolder::sListing>(
                cRafFolder::Walk(folder, limits, job.GetEndFlag(), progress));
            job.Deliver(
                [this, listing]
                {
                    // Cleared before the call, so a Start made from within m_Done keeps its own
                    // true.
                    m_Reading = false;
                    m_Done(*listing);
                });
        },
        cJobRunner::JOBKIND_MAYBLOCK);
}

void cFileDlgScan::Stop()
{
    // m_Reading stays set until the listing arrives.
    m_Runner.End(m_Walk);
}

void cFileDlgScan::Abandon()
{
    m_Runner.Cancel(m_Walk);
    // The cancelled job's delivery, which would have cleared this, no longer comes.
    m_Reading = false;
}

bool cFileDlgScan::IsWalking() const
{
    return m_Runner.IsBusy();
}
