#pragma once

#include "lapdata/claparray.h"
#include "lapdata/ctrackpath.h"
#include "csessionjob.h"
#include "creferencelap.h"
#include "math/cchanneltable.h"
#include "util/cobjref.h"

#include <functional>
#include <memory>
#include <vector>

class cMathLibrary;
class cMathWorker;

// Holds every lap the user has opened, all of one track configuration and sorted by name, and
// the track path of that configuration. Main thread only.

class cMgr
{
public:
    static cMgr* GetMgr();
    // Deletes the manager (at exit); the next GetMgr() makes a new one.
    static void DeleteMgr();

    virtual ~cMgr();

    // Takes ownership of a loaded lap. Throws cException, with the user's message, for a lap that
    // may not join the laps loaded: one of another track, of another layout of their track, or
    // the same lap as one read from another file. The lap is then left with the caller.
    void AddLap(std::unique_ptr<cLap>&& lap);
    void RemoveLap(cLap* lap);
    void Clear();

    std::size_t GetLapCount() const { return m_Laps.GetCount(); }
    // The laps in the order they came in; a lap read again after its file changed keeps the place
    // of the copy it replaces.
    std::vector<const cLap*> GetLapsInLoadOrder() const { return m_LoadOrder; }
    cLap* GetLap(std::size_t index) const;
    // The laps the user has not hidden, in the manager's order: what the views draw, the
    // statistics list and an export writes.
    std::vector<const cLap*> GetShownLaps() const;
    bool IsEmpty() const { return m_Laps.IsEmpty(); }
    int FindLap(const cLap* lap) const { return m_Laps.Index(lap); }
    // The loaded lap a queued event names; null when it has been closed since.
    cLap* Find(const cObjRef<cLap>& ref) const;
    bool IsFileLoaded(const wxString& path) const;
    // Every lap read from the file at oldPath names the file by newPath from now on.
    // Whether a loaded lap was read from oldPath (its name, the file's, changes with it).
    bool RenameFile(const wxString& oldPath, const wxString& newPath);

    // The track path of the first lap's track, found beside the laps or in the folder remembered;
    // null when there is none, or none whose road the first lap was driven on.
    cTrackPath* GetTrackPath() const { return m_TrackPath.get(); }
    // Why the last first lap came without a track path although one was found, once: the line
    // for the user, or nothing.
    wxString TakeTrackPathNotice();
    float GetTrackLength() const;
    wxString GetTrackName() const;

    // The channels the views offer and the laps hold values of: the built-in ones, then the math
    // library's.
    const cChannelTable& GetChannels() const { return m_Channels; }
    // Makes the library the channel table's and gives every lap its channels' values. Each lap
    // that joins gets them too; ref() reads the reference lap (GetReferenceLap), and every lap's
    // values are computed again when another lap becomes the reference.
    void SetMathLibrary(const cMathLibrary& library);
    // What ref() reads: the reference lap, null while there is none.
    const cLap* GetMathReference() const { return GetReferenceLap(); }

    // The one lap every comparison is made against (cReferenceLap): the fastest lap loaded, or
    // the lap the user picked; null while neither is there. With the ideal lap as the reference,
    // the fastest lap: what every view that needs the reference's samples compares with.
    const cLap* GetReferenceLap() const;
    const cReferenceLap& GetReference() const { return m_Reference; }
    // The user's choice; a lap must be one of the laps loaded.
    void SetReference(eReferenceKind kind, const cLap* lap = nullptr);
    // The session's reference, by its file: picked at once if a lap of it is loaded, else when
    // one arrives.
    void PickReferenceWhenLoaded(const wxString& file);
    // The reference as the views name it (cReferenceLap::Describe).
    wxString DescribeReference() const;

    // The session's ideal lap while it is the reference and known for the laps loaded now, the
    // legal-only switch last given and the units; null otherwise, and then the time difference
    // takes the reference lap (the fastest) instead. Its laps must not be read after they close.
    std::shared_ptr<const cIdealLap> GetIdealLap() const;
    // What the time difference compares with, as the views name it: "the ideal lap, 1:23.456",
    // or the reference lap, with why not the ideal lap when it is the reference.
    wxString DescribeTimeReference() const;
    // At idle time: while the ideal lap is the reference, asks for the session analysis of the
    // laps loaded now with the session's legal-only switch, unless it is known or on its way.
    // True when what GetIdealLap gives changed, so that the views compare again.
    bool UpdateIdeal(bool legalOnly);
    // The session analysis the ideal lap comes from, when it is the one of these inputs (as the
    // Session pane makes its key); null otherwise.
    std::shared_ptr<const cSessionAnalysis> FindSession(const cSessionJob::sKey& key) const
    {
        return m_Session->Find(key);
    }
    // Whether that analysis is known or on its way; it arrives with the relayout that its
    // notification runs.
    bool IsSessionAsked(const cSessionJob::sKey& key) const { return m_Session->IsAsked(key); }
    // With a post (as cJobRunner's), the analysis is worked out as a job from now on, and
    // arrived is called on the window's thread when it has come in; without one (the default),
    // UpdateIdeal works it out at once.
    void SetSessionNotify(cJob::tPost post, std::function<void()> arrived);
    // Whether the analysis of the ideal lap is being worked out.
    bool IsWorkingOutIdeal() const { return m_Session->IsWorking(); }
    // With a notification, the values are computed on a worker thread from now on, which calls
    // it whenever values are ready for ApplyMathValues; it must only queue that call for the main
    // thread. Without one (the default), they are computed at once, on the caller's thread.
    // Until its new values arrive, a lap keeps those of the channels that did not change.
    void SetMathNotify(std::function<void()> notify);
    // Hands the values the worker computed to their laps still loaded; whether there were any.
    bool ApplyMathValues();
    // Whether the worker has values to compute still.
    bool IsComputingMath() const;
    // Computes every lap's values again, for the speed unit cCarState::s_SpeedInMph now names;
    // until they arrive, a lap keeps those in the unit before.
    void SpeedUnitChanged();

    wxString GetSmxFolder() const { return m_SmxFolder; }
    void SetSmxFolder(const wxString& folder) { m_SmxFolder = folder; }

private:
    cMgr();
    // Throws cException for a lap that may not join the laps loaded (see AddLap).
    void Admit(const cLap& lap) const;
    void LoadTrackPath(const cLap& lap);
    void ComputeMath(cLap& lap) const;
    void ComputeAllMath();
    // No job of the worker reads the lap any more, so that it may be deleted.
    void ForgetMath(const cLap* lap);
    cSessionJob::sKey IdealKey() const;
    // Why GetIdealLap gives none while the ideal lap is the reference, for the user.
    wxString WhyNoIdeal() const;

    static cMgr* s_Mgr;

    cLapArray m_Laps;
    std::vector<const cLap*> m_LoadOrder;
    wxString m_SmxFolder;
    std::unique_ptr<cTrackPath> m_TrackPath;
    wxString m_TrackPathNotice;
    cReferenceLap m_Reference;
    // Its library is the one the laps' values are computed by, shared with the worker's jobs.
    cChannelTable m_Channels;
    // Declared after the laps, so that they stop before the laps go.
    std::unique_ptr<cMathWorker> m_MathWorker;
    std::unique_ptr<cSessionJob> m_Session;
    bool m_IdealLegalOnly = false;
};
