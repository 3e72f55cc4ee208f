/*
 * Keeps the choice of reference as a kind, a picked lap and a file still waited for, and turns it
 * into a loaded lap on demand. Changes run through Choose, which leaves m_Picked set for
 * REFERENCE_LAP alone and drops a pending file. The picked lap is not owned, so LapRemoved has to
 * be called before it is deleted.
 */
#include "creferencelap.h"

#include "analysis/fastestlap.h"
#include "lapdata/clap.h"
#include "util/global.h"

#include <cmath>

namespace
{
const char* const kNoSamples = "the ideal lap has no samples";
} // namespace

void cReferenceLap::Choose(eReferenceKind kind, const cLap* lap)
{
    m_PendingFile.clear();
    m_Kind = kind == REFERENCE_LAP && lap == nullptr ? REFERENCE_FASTEST : kind;
    m_Picked = m_Kind == REFERENCE_LAP ? lap : nullptr;
}

const cLap* cReferenceLap::Resolve(const std::vector<const cLap*>& loadOrder) const
{
    if (m_Kind == REFERENCE_LAP)
        return m_Picked;
    return FindFastestLap(loadOrder);
}

void cReferenceLap::PickWhenLoaded(const wxString& file)
{
    Choose(REFERENCE_FASTEST);
    // Set after Choose, which clears it.
    m_PendingFile = file;
}

wxString cReferenceLap::GetFile() const
{
    if (const cLap* picked = GetPicked())
        return picked->GetFileName();
    return m_PendingFile;
}

void cReferenceLap::LapAdded(const cLap& lap)
{
    const bool waitedFor = !m_PendingFile.empty() && lap.GetFileName() == m_PendingFile;
    // A copy read again comes in before the old one goes.
    const bool readAgain = GetPicked() != nullptr && m_Picked->GetFileName() == lap.GetFileName();
    // Choose also clears the pending file, so an arrival fulfils the wait once.
    if (waitedFor || readAgain)
        Choose(REFERENCE_LAP, &lap);
}

void cReferenceLap::LapRemoved(const cLap* lap)
{
    if (lap != nullptr && GetPicked() == lap)
        Choose(REFERENCE_FASTEST);
}

void cReferenceLap::Clear()
{
    // The ideal lap stays chosen with no laps loaded; a picked lap gives way to the fastest.
    Choose(m_Kind == REFERENCE_LAP ? REFERENCE_FASTEST : m_Kind);
}

wxString cReferenceLap::Describe(eReferenceKind kind, const cLap* lap)
{
    if (lap == nullptr)
        return "no lap: none has a lap time";
    if (kind == REFERENCE_IDEAL)
        return DescribeInsteadOfIdeal(lap, kNoSamples);
    return lap->GetName() +
           (kind == REFERENCE_LAP ? ", the reference you chose" : ", the fastest lap");
}

wxString cReferenceLap::DescribeIdeal(double seconds)
{
    // Rounded before the cast: 83.4567 s gives 83457 ms, where the cast alone would cut it to
    // 83456.
    return "the ideal lap, " + FormatTime(static_cast<int>(std::lround(seconds * 1000.0)));
}

wxString cReferenceLap::DescribeInsteadOfIdeal(const cLap* lap, const wxString& why)
{
    // Passing REFERENCE_FASTEST keeps Describe from calling back here without end.
    return Describe(REFERENCE_FASTEST, lap) + (lap != nullptr ? ": " + why : wxString());
}

wxString cReferenceLap::KindCode(eReferenceKind kind)
{
    switch (kind)
    {
    case REFERENCE_LAP:
        return "lap";
    case REFERENCE_IDEAL:
        return "ideal";
    case REFERENCE_FASTEST:
        break;
    }
    return "fastest";
}

eReferenceKind cReferenceLap::KindFromCode(const wxString& code)
{
    for (eReferenceKind kind : {REFERENCE_LAP, REFERENCE_IDEAL})
        if (code == KindCode(kind))
            return kind;
    return REFERENCE_FASTEST;
}
