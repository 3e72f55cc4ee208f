#pragma once

#include "ccar.h"
#include "ccarstatearray.h"
#include "clapstamp.h"
#include "util/cfile.h"
#include "util/cobjchecker.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <atomic>
#include <vector>

class cDerivedPass;

// One lap of one car, read from one lap file. Built and loaded on the loader thread, then
// handed to the main thread, which owns it from then on. Inside Load the program's spare thread
// may compute derived values of samples already read (cDerivedPass); Load returns only when it
// is done with the lap.
class cLap : public cFile
{
public:
    explicit cLap(const wxString& name);
    ~cLap() override;

    // How much of the file a load keeps.
    enum class eDetail
    {
        SAMPLES, // everything
        SUMMARY, // the header and what it sums up of the samples (block count, average tyre
                 // temperatures, bounds); no samples are kept, and none are derived
    };

    // Reads the file; never throws (a lap too big for memory fails like a damaged one). On failure
    // IsLoaded() stays false and GetLoadError() says why; the samples read in full before the
    // failure are kept. Both kinds of load read and check every data block, so they refuse the same
    // files. Samples whose derived values fail a consistency check are counted and reported in one
    // assertion for the lap (debug builds also report each check where it fails). With a stop
    // flag, the read looks at it every so many data blocks and fails once it is set.
    void Load(const wxString& path, eDetail detail = eDetail::SAMPLES,
              const std::atomic<bool>* stop = nullptr);
    bool IsLoaded() const { return m_LoadStatus; }

    wxString GetName() const;
    wxString GetFileName() const { return m_FileName; }
    // The file was renamed after the lap was read: the lap is called after its new name, as a lap
    // read from it would be.
    void Rename(const wxString& path);
    // What a lap read from the file at path is called: the file's name without its folder and
    // extension.
    static wxString NameOf(const wxString& path);
    wxString GetLoadError() const { return m_LoadError; }
    wxString GetTrackCode() const { return m_TrackCode; }
    wxString GetTrackName() const { return m_TrackName; }
    wxString GetPlayer() const { return m_Player; }
    wxString GetVersion() const { return m_Version; }

    float GetTrackLength() const { return m_TrackLength; }
    const cCar& GetCar() const { return m_Car; }
    float GetMinX() const { return m_MinX; }
    float GetMaxX() const { return m_MaxX; }
    float GetMinY() const { return m_MinY; }
    float GetMaxY() const { return m_MaxY; }

    wxColour GetColour() const { return m_Colour; }
    // Gives the lap a colour of the lap palette in place of the one it was made with; any other
    // colour is ignored. Main thread only.
    void SetColour(const wxColour& colour);
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }

    unsigned char GetDriverAids() const { return m_DriverAids; }
    unsigned char GetHlvcStatus() const { return m_HlvcStatus; }
    int GetSplitCount() const { return m_SplitCount; }
    // The split times in milliseconds; the last of the count is the lap time (GetLapTime).
    int GetSplitTime(int index) const;
    // The lap time in milliseconds, the file's last split time, or 0 (no lap time) when the
    // lap's own samples take longer than it by more than kLapTimeSlackMs: a lap takes at least as
    // long as the samples recorded on it, 10 ms apart, so such a time is damage, not a time.
    int GetLapTime() const;
    // The lap time the file gives, borne out by the samples or not.
    int GetFileLapTime() const;
    // The lap time as the user reads it: the time, or that the lap has none although its file
    // gives one, and why.
    wxString GetLapTimeText() const;
    // Why the lap has no lap time although its file gives one; empty otherwise.
    wxString GetLapTimeNote() const;
    static constexpr int kLapTimeSlackMs = 1000;
    // The lap time the clock reads: the splits as GetSplitTime gives them, through
    // cLapClock::LapTime; cLapClock::kNoTime when they give none.
    int GetClockLapTime() const;
    float GetAvgTyreTemp(int wheel) const;

    // The data blocks of the file, which a full load keeps as samples.
    std::size_t GetBlockCount() const { return static_cast<std::size_t>(m_BlockCount); }
    std::size_t GetStateCount() const;
    // The memory the samples take.
    std::size_t GetSampleBytes() const { return m_States.GetBytes(); }
    // How many of its values lie out of any physical range, as CountUnphysicalValues counts
    // them, counted by the load.
    int GetUnphysicalCount() const { return m_Unphysical; }
    // Those of the lap itself: its track length, and the time its first sample gives the clock
    // (cLapClock::IsPhysicalFirstTime), which then starts at 0.
    int CountUnphysicalOwnValues() const;
    const cCarState* GetState(std::size_t index) const;
    // Every sample's distance in the lap, in sample order, made once by a full load that succeeds
    // (none otherwise): one array for every view of the lap, which may keep pointers into it for
    // as long as the lap lives. Nothing changes a sample's distance after the load.
    const std::vector<float>& GetDistances() const { return m_Distances; }

    // Look-ups by distance; they need a loaded lap.
    std::size_t FindStateIndex(float distance) const;
    // The time in lap at a distance, in seconds: the samples' times interpolated by
    // distance. Before the first sample the car is taken to come from the line at an even pace,
    // and after the last one to reach the end of the track at the lap time (or, when the lap time
    // is invalid or no later than the last sample, at the last speed). Finite for any finite
    // distance, whatever values the lap holds: the one clock every view reads a time from.
    double TimeAt(float distance) const;
    void GetPositionAt(float distance, float& x, float& y) const;
    float GetValueAt(float distance, int type, int wheel) const;
    // A built-in channel's value at sample index, or a math channel's kept value (NaN when the
    // lap holds none for it).
    float GetSampleValue(std::size_t index, int type, int wheel) const;
    // GetSampleValue of the count samples from first, in out, a built-in channel resolved once
    // for all of them rather than once a sample.
    void GetSampleValues(std::size_t first, std::size_t count, int type, int wheel,
                         float* out) const;

    // The values of the math channels the lap manager holds, one series a channel in its order,
    // each one value a sample. Every call that may change them counts in GetMathStamp, so that a
    // view that read them knows to read them again; none given to a lap that holds none is no
    // change.
    void SetMathValues(std::vector<std::vector<float>>&& values);
    // One channel's values, by its place in the library; none when the lap holds none for it.
    std::vector<float> GetMathValues(std::size_t channel) const;
    unsigned GetMathStamp() const { return m_MathStamp; }
    // Changes whenever anything a reader can read of the lap changes (its math values, its name),
    // and differs from the stamp of any other lap: what derived state is keyed on (cReadKey).
    cLapStamp GetStamp() const { return cLapStamp(m_PtrChecker.GetSerial(), m_Changes); }

    cObjChecker m_PtrChecker;

private:
    void DoLoad(eDetail detail, const std::atomic<bool>* stop);
    // The load ends without a lap, for the given reason.
    void Fail(const wxString& reason);
    void ReadHeader();
    void ReadCar();
    void ReadWheelHeaders();
    // Reads every data block, keeping the samples when given where their derived values go, and
    // the time of the last one. Returns whether the distance of the first block lies below that
    // of the last, or the lap has only one.
    bool ReadSamples(cDerivedPass* derived, const std::atomic<bool>* stop);
    // Whether the samples take longer than the file's lap time by more than kLapTimeSlackMs.
    bool IsLapTimeContradicted() const;
    static bool IsLapTimeContradicted(int fileLapTime, long long samplesTime);
    // The clock's start, from the first sample's distance and speed, bounded by the lap time
    // unless the samples' span outlasts it.
    float FirstSampleTime(float distance, float speed, int lapTime) const;
    // Fraction of the way from sample i to the next one at the given distance.
    float Fraction(std::size_t i, float distance) const;

    wxString m_Name;
    cCarStateArray m_States;
    std::vector<float> m_Distances;
    wxString m_FileName;
    bool m_LoadStatus = false;
    wxString m_LoadError;
    wxString m_TrackField;
    wxString m_ConfigField;
    wxString m_TrackName;
    wxString m_TrackCode;
    float m_TrackLength = 0.0f;
    cCar m_Car;
    float m_MinX = 1e20f;
    float m_MaxX = -1e20f;
    float m_MinY = 1e20f;
    float m_MaxY = -1e20f;
    wxColour m_Colour;
    bool m_Visible = false;
    wxString m_Player;
    wxString m_Version;
    unsigned char m_DriverAids = 0;
    unsigned char m_HlvcStatus = 0;
    signed char m_SplitCount = 0;
    // As the file gives them.
    int m_SplitTimes[4] = {};
    // The time of the last sample on the lap's clock, in milliseconds.
    long long m_SamplesTime = 0;
    float m_AvgTyreTemp[4] = {};

    // Layout of the data blocks, as the header gives it.
    int m_HeaderSize = 0;
    int m_BlockSize = 0;
    int m_WheelBlockSize = 0;
    int m_WheelBlockOffset = 0;
    int m_BlockCount = 0;
    int m_Unphysical = 0;
    int m_WheelMap[4] = {0, 1, 2, 3};

    std::vector<std::vector<float>> m_MathValues;
    unsigned m_MathStamp = 0;
    // Every change a reader can see once the lap is loaded.
    unsigned m_Changes = 0;
};
