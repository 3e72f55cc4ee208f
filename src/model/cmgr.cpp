/*
 * Owns the loaded laps through one manager made on first use, and keeps what depends on them in
 * step: load order, reference lap, math values, track path and the ideal lap's analysis. A new lap
 * passes Admit, joins the load order and the sorted array, and then the reference is resolved
 * again. Operations that may move the reference note the lap it gives beforehand and compute all
 * math values again when it differs afterwards. Math and session work may run on other threads and
 * read laps by pointer, so it is ended before a lap goes.
 */
#include "cmgr.h"
#include "analysis/cideallap.h"
#include "analysis/clapmatch.h"
#include "math/cmathlibrary.h"
#include "math/cmathworker.h"
#include "analysis/ctrackpathfit.h"
#include "lapdata/lapranges.h"

#include "util/cexception.h"

#include <wx/arrstr.h>
#include <wx/debug.h>
#include <wx/filename.h>

#include <algorithm>

cMgr* cMgr::s_Mgr = nullptr;

cMgr* cMgr::GetMgr()
{
    if (!s_Mgr)
        s_Mgr = new cMgr();
    return s_Mgr;
}

void cMgr::DeleteMgr()
{
    // The destructor sets s_Mgr back to null, so a second call deletes nothing.
    delete s_Mgr;
}

// m_Session is made in the initializer list because Clear uses it without a null check;
// m_MathWorker is still null here, which Clear allows for.
cMgr::cMgr() : m_Session(std::make_unique<cSessionJob>())
{
    Clear();
}

cMgr::~cMgr()
{
    Clear();
    if (s_Mgr == this)
        s_Mgr = nullptr;
}

void cMgr::AddLap(std::unique_ptr<cLap>&& lap)
{
    wxASSERT(lap->IsLoaded());
    // Throws before anything has changed, so a refused lap leaves the manager as it was.
    Admit(*lap);
    const cLap* oldReference = GetMathReference();
    // Still needed after lap has been moved into m_Laps below.
    cLap* added = lap.get();

    // Just after the copy of its file it replaces, which then leaves.
    auto place = m_LoadOrder.end();
    // The last entry of the same file decides: with A, B, C loaded and B read again, the order
    // becomes A, B, new B, C, and A, new B, C once the old copy is removed. For a file not loaded
    // yet, place stays at the end.
    for (auto it = m_LoadOrder.begin(); it != m_LoadOrder.end(); ++it)
        if ((*it)->GetFileName() == lap->GetFileName())
            place = it + 1;
    m_LoadOrder.insert(place, lap.get());
    m_Laps.Add(std::move(lap));
    m_Laps.Sort([](const cLap& a, const cLap& b)
                { return a.GetName().CmpNoCase(b.GetName()) < 0; });
    m_Reference.LapAdded(*added);
    if (m_Laps.GetCount() == 1)
        LoadTrackPath(*m_Laps.Item(0));
    // The new lap is in m_LoadOrder by now, so it may itself be the reference, for example as the
    // fastest. Then ref() reads another lap for the older laps too; otherwise just the new lap
    // lacks values.
    if (GetMathReference() == oldReference)
        ComputeMath(*added);
    else
        ComputeAllMath();
}

const cLap* cMgr::GetReferenceLap() const
{
    return m_Reference.Resolve(m_LoadOrder);
}

void cMgr::SetReference(eReferenceKind kind, const cLap* lap)
{
    wxASSERT(lap == nullptr || FindLap(lap) >= 0);
    // The assert may be compiled out, so a lap that is not loaded is ignored here as well and the
    // earlier choice stands. A null lap passes.
    if (lap != nullptr && FindLap(lap) < 0)
        return;
    const cLap* oldReference = GetMathReference();
    m_Reference.Choose(kind, lap);
    // Laps are compared, not kinds: going from the fastest lap to the ideal lap leaves the same
    // lap behind ref(), and nothing is computed again.
    if (GetMathReference() != oldReference)
        ComputeAllMath();
}

void cMgr::PickReferenceWhenLoaded(const wxString& file)
{
    const cLap* oldReference = GetMathReference();
    m_Reference.PickWhenLoaded(file);
    // The lap may be loaded already, so the loaded laps are announced once more. With two copies
    // of the file loaded, the first is picked and the later one then replaces it as a file read
    // again.
    for (const cLap* lap : m_LoadOrder)
        m_Reference.LapAdded(*lap);
    if (GetMathReference() != oldReference)
        ComputeAllMath();
}

wxString cMgr::DescribeReference() const
{
    return cReferenceLap::Describe(m_Reference.GetKind(), GetReferenceLap());
}

// Built afresh from the present state, so an added or closed lap, another fastest lap or a flipped
// switch no longer matches the analysis made before.
cSessionJob::sKey cMgr::IdealKey() const
{
    // The fastest lap cuts the segments, as it does for the Session pane.
    return cSessionJob::MakeKey(m_LoadOrder, GetReferenceLap(), m_IdealLegalOnly);
}

namespace
{
// How many laps the ideal lap could take its segments from; with one, it is that lap.
std::size_t MeasuredLaps(const cSessionAnalysis& analysis)
{
    return static_cast<std::size_t>(
        std::count_if(analysis.GetLaps().begin(), analysis.GetLaps().end(),
                      [](const cSessionAnalysis::sLap& lap) { return lap.m_Column >= 0; }));
}
} // namespace

// Just looks the analysis up and starts no work; UpdateIdeal is what asks for it.
std::shared_ptr<const cIdealLap> cMgr::GetIdealLap() const
{
    if (m_Reference.GetKind() != REFERENCE_IDEAL)
        return nullptr;
    const std::shared_ptr<const cSessionAnalysis> analysis = m_Session->Find(IdealKey());
    if (!analysis || analysis->GetIdeal().IsEmpty() || MeasuredLaps(*analysis) < 2)
        return nullptr;
    // Shares the analysis' life: the ideal lap is part of it.
    return std::shared_ptr<const cIdealLap>(analysis, &analysis->GetIdeal());
}

// Goes through the grounds of GetIdealLap in the same order, which leaves the last return for
// fewer than two measured laps. A new ground there needs its text here.
wxString cMgr::WhyNoIdeal() const
{
    const std::shared_ptr<const cSessionAnalysis> analysis = m_Session->Find(IdealKey());
    if (!analysis)
        return "the ideal lap is still being worked out";
    if (analysis->GetIdeal().IsEmpty())
        return "no ideal lap (" + analysis->GetCornerStatus() + ")";
    return "no ideal lap of one lap";
}

wxString cMgr::DescribeTimeReference() const
{
    if (m_Reference.GetKind() != REFERENCE_IDEAL)
        return DescribeReference();
    if (const std::shared_ptr<const cIdealLap> ideal = GetIdealLap())
        return cReferenceLap::DescribeIdeal(ideal->GetTime());
    return cReferenceLap::DescribeInsteadOfIdeal(GetReferenceLap(), WhyNoIdeal());
}

bool cMgr::UpdateIdeal(bool legalOnly)
{
    // Holding the old ideal lap keeps its analysis alive, so a new one cannot get the same address
    // and pass for unchanged in the comparison below.
    const std::shared_ptr<const cIdealLap> before = GetIdealLap();
    // Set before IdealKey is called, as the switch is part of the key.
    m_IdealLegalOnly = legalOnly;
    if (m_Reference.GetKind() == REFERENCE_IDEAL && !m_LoadOrder.empty())
        m_Session->Ask(IdealKey());
    // Without a post, Ask has already finished and the new ideal lap shows here. With one, a
    // changed switch gives null for now, and the arrived callback tells of the result later.
    return GetIdealLap() != before;
}

void cMgr::SetSessionNotify(cJob::tPost post, std::function<void()> arrived)
{
    // The old object ends its jobs before the new one exists. The analysis it kept goes with it,
    // so the next UpdateIdeal asks again.
    m_Session.reset();
    m_Session = std::make_unique<cSessionJob>(std::move(post), std::move(arrived));
}

namespace
{
// The values of the channels that are still the same in the new library (unchanged, as is every
// channel they use), in its order; none for the others, which the worker computes.
std::vector<std::vector<float>> KeepUnchanged(const cLap& lap, const std::vector<int>& unchanged)
{
    // unchanged[i] is the place channel i had in the old library, or negative. With {2, -1},
    // channel 0 takes the lap's old values 2 and channel 1 stays empty until the worker delivers.
    std::vector<std::vector<float>> values(unchanged.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (unchanged[i] >= 0)
            values[i] = lap.GetMathValues(static_cast<std::size_t>(unchanged[i]));
    return values;
}
} // namespace

void cMgr::SetMathLibrary(const cMathLibrary& library)
{
    // A copy, because the next line replaces the table and FindUnchanged needs the library the
    // laps' present values were computed by.
    const cChannelTable before = m_Channels;
    m_Channels = cChannelTable(std::make_shared<const cMathLibrary>(library));
    // A channel changed or removed must not show under another's name until the worker is done.
    if (m_MathWorker)
    {
        const std::vector<int> unchanged = library.FindUnchanged(before.GetLibrary());
        for (std::size_t n = 0; n < m_Laps.GetCount(); ++n)
            m_Laps.Item(n)->SetMathValues(KeepUnchanged(*m_Laps.Item(n), unchanged));
    }
    // Without a worker this replaces the values before it returns, which is why the step above is
    // for the worker alone.
    ComputeAllMath();
}

void cMgr::SetMathNotify(std::function<void()> notify)
{
    // The old worker goes before a new one is made. An empty notify leaves none, and ComputeMath
    // then works at once.
    m_MathWorker.reset();
    if (notify)
        m_MathWorker = std::make_unique<cMathWorker>(std::move(notify));
}

bool cMgr::ApplyMathValues()
{
    if (!m_MathWorker)
        return false;
    bool applied = false;
    // A result whose lap has been closed meanwhile matches no loaded lap and is dropped.
    for (cMathWorker::sResult& result : m_MathWorker->TakeResults())
        for (std::size_t n = 0; n < m_Laps.GetCount(); ++n)
            if (result.m_Lap.Is(m_Laps.Item(n)))
            {
                m_Laps.Item(n)->SetMathValues(std::move(result.m_Values));
                applied = true;
            }
    return applied;
}

bool cMgr::IsComputingMath() const
{
    return m_MathWorker && m_MathWorker->IsBusy();
}

void cMgr::SpeedUnitChanged()
{
    ComputeAllMath();
}

// Takes the reference, the library and the speed unit as they are at this call, so a change to one
// of them has to be followed by ComputeAllMath.
void cMgr::ComputeMath(cLap& lap) const
{
    if (m_MathWorker)
        m_MathWorker->Queue(&lap, GetMathReference(), m_Channels.GetSharedLibrary(),
                            cCarState::s_SpeedInMph);
    else
        lap.SetMathValues(
            m_Channels.GetLibrary().Evaluate(lap, GetMathReference(), cCarState::s_SpeedInMph));
}

void cMgr::ForgetMath(const cLap* lap)
{
    if (m_MathWorker)
        m_MathWorker->Forget(lap);
}

void cMgr::ComputeAllMath()
{
    for (std::size_t n = 0; n < m_Laps.GetCount(); ++n)
        ComputeMath(*m_Laps.Item(n));
}

void cMgr::Admit(const cLap& lap) const
{
    if (m_Laps.IsEmpty())
        return;
    // One lap stands for all in the track check, since the others were let in by the same check.
    // Layout and sameness are compared with each lap loaded from another file.
    const wxString otherTrack = cLapMatch::OtherTrackRefusal(lap, *m_Laps.Item(0));
    // The window shows one track at a time; the lap itself is fine.
    if (!otherTrack.empty())
        throw cException(otherTrack + ": File > Open shows it on its own");
    for (std::size_t n = 0; n < m_Laps.GetCount(); ++n)
    {
        const cLap& loaded = *m_Laps.Item(n);
        // A file read again after a change replaces its own lap, however it differs from it.
        if (loaded.GetFileName() == lap.GetFileName())
            continue;
        const wxString otherLayout = cLapMatch::ComparisonRefusal(lap, loaded);
        if (!otherLayout.empty())
            throw cException(otherLayout);
        if (cLapMatch::IsSameLap(lap, loaded))
            throw cException("File holds the same lap as \"%s\" (same player, car, lap time and "
                             "samples)",
                             loaded.GetName());
    }
}

void cMgr::LoadTrackPath(const cLap& lap)
{
    wxASSERT(m_TrackPath == 0);
    // The simulator keeps laps in <data>/raf and track paths in <data>/smx.
    wxFileName folder(lap.GetFileName());
    // A lap /data/raf/a.raf with track code abc leads to /data/smx/abc.pth. One kept deeper, as
    // /data/raf/old/a.raf, leads to /data/raf/smx, and then the remembered folder can still help.
    folder.SetFullName(wxString());
    folder.RemoveLastDir();
    folder.AppendDir("smx");
    const wxString filePart = lap.GetTrackCode() + ".pth";

    // A remembered folder that is gone is forgotten, so that a folder found below can take its
    // place.
    if (!m_SmxFolder.empty() && !wxFileName::DirExists(m_SmxFolder))
        m_SmxFolder.clear();

    // The path beside the laps first, then the one found for earlier laps; only a path whose
    // road the lap drove on is taken. The first one that is not says why there is no road.
    wxArrayString candidates;
    candidates.Add(wxFileName(folder.GetPath(), filePart).GetFullPath());
    if (!m_SmxFolder.empty())
        candidates.Add(wxFileName(m_SmxFolder, filePart).GetFullPath());
    wxString misfit;
    for (const wxString& candidate : candidates)
    {
        if (!wxFileName::FileExists(candidate))
            continue;
        auto path = std::make_unique<cTrackPath>();
        if (!path->Load(candidate))
            return;
        if (!cTrackPathFit::Fits(*path, lap))
        {
            if (misfit.empty())
                misfit = candidate;
            continue;
        }
        m_TrackPath = std::move(path);
        if (m_SmxFolder.empty())
            m_SmxFolder = wxFileName(candidate).GetPath();
        return;
    }
    // Reached when no candidate fitted. With no path file at all, misfit is empty and there is no
    // notice.
    if (!misfit.empty())
        m_TrackPathNotice = wxString::Format(
            "The track path %s does not match the lap's track; no road drawn", misfit);
}

wxString cMgr::TakeTrackPathNotice()
{
    wxString notice;
    // The swap empties the member, so the notice is given once.
    notice.swap(m_TrackPathNotice);
    return notice;
}

void cMgr::RemoveLap(cLap* lap)
{
    wxASSERT(lap != 0);
    const int index = m_Laps.Index(lap);
    wxASSERT(index != (-1));
    if (index < 0)
        return;
    const cLap* oldReference = GetMathReference();
    // The order matters: the reference lets go of the lap, the work that may read it ends, and the
    // lists drop it last.
    m_Reference.LapRemoved(lap);
    ForgetMath(lap);
    m_Session->Forget();
    m_LoadOrder.erase(std::remove(m_LoadOrder.begin(), m_LoadOrder.end(), lap), m_LoadOrder.end());
    m_Laps.RemoveAt(static_cast<std::size_t>(index));
    // The last lap takes the track path with it, as LoadTrackPath expects none when the next first
    // lap comes. In the other branch oldReference may point to the lap just removed; it is
    // compared, not read.
    if (m_Laps.IsEmpty())
        Clear();
    else if (GetMathReference() != oldReference)
        ComputeAllMath();
}

// Ends the background work before the laps go. The channel table, the legal-only switch and the
// track path folder are kept for later laps.
void cMgr::Clear()
{
    if (m_MathWorker)
        m_MathWorker->ForgetAll();
    m_Session->Forget();
    m_Reference.Clear();
    m_LoadOrder.clear();
    m_Laps.Clear();
    m_TrackPath.reset();
    m_TrackPathNotice.clear();
}

cLap* cMgr::GetLap(std::size_t index) const
{
    wxASSERT(index < m_Laps.GetCount());
    return index < m_Laps.GetCount() ? m_Laps.Item(index) : nullptr;
}

std::vector<const cLap*> cMgr::GetShownLaps() const
{
    std::vector<const cLap*> shown;
    for (std::size_t n = 0; n < m_Laps.GetCount(); ++n)
        if (m_Laps.Item(n)->IsVisible())
            shown.push_back(m_Laps.Item(n));
    return shown;
}

cLap* cMgr::Find(const cObjRef<cLap>& ref) const
{
    for (std::size_t n = 0; n < m_Laps.GetCount(); ++n)
        if (ref.Is(m_Laps.Item(n)))
            return m_Laps.Item(n);
    return nullptr;
}

bool cMgr::IsFileLoaded(const wxString& path) const
{
    for (std::size_t i = 0; i < m_Laps.GetCount(); ++i)
        if (m_Laps.Item(i)->GetFileName() == path)
            return true;
    return false;
}

bool cMgr::RenameFile(const wxString& oldPath, const wxString& newPath)
{
    bool renamed = false;
    // Goes on after a match, as two copies of a file can be loaded while one replaces the other.
    for (std::size_t i = 0; i < m_Laps.GetCount(); ++i)
        if (m_Laps.Item(i)->GetFileName() == oldPath)
        {
            m_Laps.Item(i)->Rename(newPath);
            renamed = true;
        }
    return renamed;
}

float cMgr::GetTrackLength() const
{
    // Item(0) is the first lap by name, not the first loaded. Without laps the length is 1 rather
    // than 0, so a caller can divide by it.
    return m_Laps.IsEmpty() ? 1.0f : GetViewLength(*m_Laps.Item(0));
}

wxString cMgr::GetTrackName() const
{
    wxASSERT(!m_Laps.IsEmpty());
    return m_Laps.IsEmpty() ? wxString() : m_Laps.Item(0)->GetTrackName();
}
