#pragma once

#include "craffolder.h"
#include "util/cjobrunner.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>

class wxEvtHandler;

// Walks a folder for the lap browser in the background (cJobRunner), so that the window answers
// while a large tree is read: its progress and its listing come back on the window's thread. One
// walk at a time; starting another or abandoning one means nothing more of the old one is
// reported, and the old walk is never waited for: a folder on a dead network share may keep it
// for good.
class cFileDlgScan
{
public:
    using Progress = std::function<void(std::size_t names, std::size_t laps)>;
    using Done = std::function<void(cRafFolder::sListing& listing)>;

    // target: the window whose thread the reports are handed to; it outlives this object.
    cFileDlgScan(wxEvtHandler* target, Progress progress, Done done);
    cFileDlgScan(const cFileDlgScan&) = delete;
    cFileDlgScan& operator=(const cFileDlgScan&) = delete;

    void Start(const wxString& folder, const cRafFolder::sLimits& limits);
    // Ends the walk early; what it found by then is still reported, marked as stopped.
    void Stop();
    // Ends the walk without waiting for it; nothing more of it is reported.
    void Abandon();
    // A walk whose listing is still awaited.
    bool IsReading() const { return m_Reading; }
    // A walk is still walking, reported or not, abandoned ones too.
    bool IsWalking() const;

    // Where a test may hold a walk (cJobHold): before it reads anything, and at every progress
    // report.
    static constexpr const char* kWalkPoint = "lap browser walk";
    static constexpr const char* kProgressPoint = "lap browser progress";

private:
    Progress m_Progress;
    Done m_Done;
    bool m_Reading = false;
    cJob::tId m_Walk = 0;
    // Last: its jobs report to the members above until it goes.
    cJobRunner m_Runner;
};
