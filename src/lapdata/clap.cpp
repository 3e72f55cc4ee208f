#include "clap.h"

#include "cderivedpass.h"
#include "clapclock.h"
#include "craffields.h"
#include "findsampleindex.h"
#include "physicalrange.h"
#include "util/ccolourlist.h"
#include "util/cexception.h"
#include "util/global.h"

#include <wx/debug.h>
#include <wx/filename.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace
{
// A read asked to stop ends within this many data blocks (under a megabyte of the file): looking
// at the flag costs nothing at that rate.
constexpr int kBlocksBetweenStopLooks = 4096;

// Past the last sample the car goes on at its last speed, but at no less than walking pace, so
// that a car recorded nearly standing does not take days to reach the line.
constexpr double kMinFinishSpeed = 1.0;

[[noreturn]] void ThrowEof()
{
    throw cException("Unexpected end-of-file");
}

// Where a data block's fields lie. The header's sizes place the four wheel blocks, so in a
// damaged file they may lie before the main fields, overlap them or lie far away; the block is
// read as the one range from the first byte any field needs to the last, which lies inside the
// file exactly when every field does.
class cBlockLayout
{
public:
    static constexpr std::int64_t kMainBytes = 64;  // throttle … forward vector
    static constexpr std::int64_t kWheelBytes = 29; // seven floats and the temperature byte

    cBlockLayout(int wheelBlockOffset, int wheelBlockSize)
    {
        std::int64_t at[4];
        std::int64_t first = 0, end = kMainBytes;
        for (int s = 0; s < 4; ++s)
        {
            at[s] = wheelBlockOffset + static_cast<std::int64_t>(wheelBlockSize) * s;
            first = std::min(first, at[s]);
            end = std::max(end, at[s] + kWheelBytes);
        }
        m_Start = first;
        m_Size = static_cast<std::size_t>(end - first);
        m_Main = static_cast<std::size_t>(-first);
        for (int s = 0; s < 4; ++s)
            m_Wheel[s] = static_cast<std::size_t>(at[s] - first);
    }

    // Offset of the range from the start of the block, and its length.
    std::int64_t Start() const { return m_Start; }
    std::size_t Size() const { return m_Size; }
    // The main fields and wheel block s within the range.
    const char* Main(const char* range) const { return range + m_Main; }
    const char* Wheel(const char* range, int s) const { return range + m_Wheel[s]; }

private:
    std::int64_t m_Start = 0;
    std::size_t m_Size = 0;
    std::size_t m_Main = 0;
    std::size_t m_Wheel[4] = {};
};

// Fields are little-endian, as is every machine the program is built for (see cFile).
template <typename T> T Get(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// A position coordinate, stored in units of 1/65536 m.
float Coordinate(const char* p)
{
    return static_cast<float>(Get<std::int32_t>(p) / 65536.0);
}

// A direction, stored as three int16 in units of 1/32767; the sample keeps them as they are.
cFileDirection Direction(const char* p)
{
    return cFileDirection(Get<std::int16_t>(p), Get<std::int16_t>(p + 2), Get<std::int16_t>(p + 4));
}

// The fields of a data block's main part that the sample keeps (all but the time in lap).
void DecodeMain(const char* b, cCarState& s)
{
    s.m_Throttle = Get<float>(b);
    s.m_Brake = Get<float>(b + 4);
    s.m_Steer = Get<float>(b + 8);
    s.m_Clutch = Get<float>(b + 12);
    s.m_Gear = Get<signed char>(b + 20);
    s.m_Speed = Get<float>(b + 24);
    s.m_Position = cVector(Coordinate(b + 32), Coordinate(b + 36), Coordinate(b + 40));
    s.m_EngineSpeed = Get<float>(b + 44);
    s.m_Distance = Get<float>(b + 48);
    s.m_Right = Direction(b + 52);
    s.m_Fwd = Direction(b + 58);
}

void DecodeWheel(const char* b, cCarState& s, int w)
{
    s.m_SuspDeflection[w] = Get<float>(b);
    s.m_WheelAngle[w] = Get<float>(b + 4);
    s.m_LatForce[w] = Get<float>(b + 8);
    s.m_LongForce[w] = Get<float>(b + 12);
    s.m_TyreLoad[w] = Get<float>(b + 16);
    s.m_AngularSpeed[w] = Get<float>(b + 20);
    s.m_Camber[w] = Get<float>(b + 24);
}

// The values of a data block out of any physical range, counted on the file's bytes as the
// decoders above read them: the seven floats of the main part and the seven of each wheel block.
// Counted on what was just written into the sample, they would wait for each value to reach
// the memory they are read from.
int CountUnphysicalFields(const char* main, const char* const (&wheels)[4])
{
    int n = CountUnphysicalFloats<4>(main) + CountUnphysicalFloats<1>(main + 24) +
            CountUnphysicalFloats<2>(main + 44);
    for (const char* wheel : wheels)
        n += CountUnphysicalFloats<7>(wheel);
    return n;
}

signed char TyreTemp(const char* wheelBlock)
{
    return Get<signed char>(wheelBlock + 28);
}

// Every sample of a lap is checked, but a damaged lap gets one report, not one per sample.
void ReportInconsistent(const cDerivedPass::sFailures& failures, int count)
{
    static const struct
    {
        unsigned check;
        const char* text;
    } kChecks[] = {
        {cCarState::CHECK_TIME, "neighbours at the same time"},
        {cCarState::CHECK_FWD, "forward vector not of unit length"},
        {cCarState::CHECK_RIGHT, "right vector not of unit length"},
        {cCarState::CHECK_RADIUS, "radius not above 2e-6"},
    };
    const std::size_t inconsistent = failures.samples;
    if (inconsistent == 0)
        return;
    wxString which;
    for (const auto& c : kChecks)
        if (failures.checks & c.check)
            which << (which.empty() ? "" : ", ") << c.text;
    wxASSERT_MSG(inconsistent == 0,
                 wxString::Format("%zu of %d samples fail a consistency check (%s)", inconsistent,
                                  count, which));
}
} // namespace

cLap::cLap(const wxString& name) : m_Name(name), m_Colour(cColourList::AllocColour()) {}

cLap::~cLap()
{
    cColourList::ReleaseColour(m_Colour);
}

void cLap::SetColour(const wxColour& colour)
{
    if (colour == m_Colour || !cColourList::TakeColour(colour))
        return;
    cColourList::ReleaseColour(m_Colour);
    m_Colour = colour;
}

wxString cLap::GetName() const
{
    wxASSERT(this->m_PtrChecker.IsValid());
    return m_Name;
}

void cLap::Rename(const wxString& path)
{
    m_FileName = path;
    m_Name = NameOf(path);
    ++m_Changes;
}

wxString cLap::NameOf(const wxString& path)
{
    return wxFileName(path).GetName();
}

int cLap::GetSplitTime(int index) const
{
    wxASSERT(index >= 0 && index < 4);
    if (index + 1 == m_SplitCount)
        return GetLapTime();
    return (index >= 0 && index < 4) ? m_SplitTimes[index] : 0;
}

int cLap::GetFileLapTime() const
{
    // The split count is checked by the loader; a lap that failed before may still be asked.
    return cRafFields::IsValidSplitCount(m_SplitCount) ? m_SplitTimes[m_SplitCount - 1] : 0;
}

bool cLap::IsLapTimeContradicted() const
{
    return IsLapTimeContradicted(GetFileLapTime(), m_SamplesTime);
}

bool cLap::IsLapTimeContradicted(int fileLapTime, long long samplesTime)
{
    return fileLapTime > 0 && fileLapTime + static_cast<long long>(kLapTimeSlackMs) < samplesTime;
}

float cLap::FirstSampleTime(float distance, float speed, int lapTime) const
{
    // The samples' count is the surest measure of the lap: a lap time they outlast by more than
    // the slack is none, and bounds nothing but a day. A lap time they bear out is the lap's end,
    // which the first sample cannot lie past.
    const long long spanMs = static_cast<long long>(std::max(m_BlockCount - 1, 0)) * 10;
    const bool stands = lapTime != cLapClock::kNoTime && !IsLapTimeContradicted(lapTime, spanMs);
    return cLapClock::FirstTime(distance, speed, stands ? lapTime : cLapClock::kNoTime);
}

int cLap::GetLapTime() const
{
    return IsLapTimeContradicted() ? 0 : GetFileLapTime();
}

wxString cLap::GetLapTimeNote() const
{
    if (!IsLapTimeContradicted())
        return wxString();
    // The samples of a lap file take a few hours at most; the bound only keeps the cast safe.
    const int samples = static_cast<int>(std::min<long long>(m_SamplesTime, INT_MAX));
    return wxString::Format("no lap time (the file gives %s, the samples take %s)",
                            FormatTime(GetFileLapTime()), FormatTime(samples));
}

wxString cLap::GetLapTimeText() const
{
    const wxString note = GetLapTimeNote();
    return note.empty() ? FormatTime(GetLapTime()) : note;
}

float cLap::GetAvgTyreTemp(int wheel) const
{
    wxASSERT(wheel >= 0 && wheel < 4);
    return (wheel >= 0 && wheel < 4) ? m_AvgTyreTemp[wheel] : 0.0f;
}

std::size_t cLap::GetStateCount() const
{
    wxASSERT(this->m_PtrChecker.IsValid());
    return m_States.GetCount();
}

const cCarState* cLap::GetState(std::size_t index) const
{
    wxASSERT(index < m_States.GetCount());
    return index < m_States.GetCount() ? m_States.Item(index) : nullptr;
}

void cLap::Load(const wxString& path, eDetail detail, const std::atomic<bool>* stop)
{
    wxASSERT(!IsOpened());
    wxASSERT(!m_LoadStatus);
    m_FileName = path;
    try
    {
        DoLoad(detail, stop);
    }
    catch (const cException& e)
    {
        Fail(e.GetMessage());
    }
    // The loader thread must survive whatever a load runs into: a lap that is valid but does not
    // fit in memory, or a helper thread the system cannot start. The lap fails with the reason.
    catch (const std::bad_alloc&)
    {
        Fail("Not enough memory to hold the lap");
    }
    catch (const std::exception& e)
    {
        Fail(wxString::Format("Could not load the lap (%s)", e.what()));
    }
}

void cLap::Fail(const wxString& reason)
{
    m_LoadError = reason;
    // Only a lap that loaded in full has its distances: a view never takes part of a lap.
    std::vector<float>().swap(m_Distances);
    Close();
}

void cLap::DoLoad(eDetail detail, const std::atomic<bool>* stop)
{
    if (!Open(m_FileName))
        throw cException("Could not open file");

    ReadHeader();
    ReadCar();
    ReadWheelHeaders();
    // The samples are finished (directions normalised, values derived) while the blocks are read;
    // a failed read stops that.
    std::unique_ptr<cDerivedPass> derived;
    if (detail == eDetail::SAMPLES)
    {
        m_States.Reserve(static_cast<std::size_t>(m_BlockCount));
        derived = std::make_unique<cDerivedPass>(m_States, m_BlockCount);
    }
    const bool ascending = ReadSamples(derived.get(), stop);
    Close();

    // A lap is a run of distances: one sample alone has no order to be wrong in, and nothing a
    // view could draw, so it is refused for what it is.
    if (m_BlockCount < 2)
        throw cException("File format error (one sample only)");
    if (!ascending)
        throw cException("File format error (descending distance-in-lap)");
    for (float& t : m_AvgTyreTemp)
        t /= static_cast<float>(m_BlockCount);
    if (derived)
    {
        ReportInconsistent(derived->Finish(), m_BlockCount);
    }

    m_LoadStatus = true;
    m_Visible = true;
    // The samples were counted as they were read; the lap's own values follow.
    m_Unphysical += CountUnphysicalOwnValues();
}

void cLap::ReadHeader()
{
    // The fields before the set-up, in one read; a file too short to hold them all reads the
    // ones it holds, as any cut-off field would, and is refused by the first check they fail.
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::int64_t>(GetLength(), cRafFields::kSize));
    const char* const bytes = ReadView(size);
    const cRafFields fields(bytes, bytes ? size : 0, cRafFields::eCutText::PARTIAL);
    const wxString refusal = fields.GetRefusal();
    if (!refusal.empty())
        throw cException(refusal);

    const int headerSize = fields.m_HeaderSize;
    const int blockSize = fields.m_BlockSize;
    const int wheelBlockSize = fields.m_WheelBlockSize;
    const int wheelBlockOffset = fields.m_WheelBlockOffset;
    wxASSERT(headerSize == 1024);
    wxASSERT(blockSize == 192);
    wxASSERT(wheelBlockSize == 32);
    wxASSERT(wheelBlockOffset == 64);
    m_HeaderSize = headerSize;
    m_BlockSize = blockSize;
    m_WheelBlockSize = wheelBlockSize;
    m_WheelBlockOffset = wheelBlockOffset;
    m_BlockCount = fields.m_BlockCount;

    const wxString& code = fields.m_TrackCode;
    m_TrackCode = fields.m_TrackCodeText.empty() ? code : fields.m_TrackCodeText;
    wxASSERT(code == m_TrackCode);
    m_TrackLength = fields.m_TrackLength;
    m_Player = fields.m_Player;
    m_Car.m_Name = fields.m_CarName;
    m_TrackField = fields.m_Track;
    m_ConfigField = fields.m_ConfigName;
    m_TrackName = m_TrackField + " " + m_ConfigField;

    m_Version = fields.m_SimVersion;
    m_DriverAids = fields.m_DriverAids;
    m_HlvcStatus = fields.m_HlvcStatus;
    m_SplitCount = fields.m_SplitCount;
    std::copy(std::begin(fields.m_SplitTimes), std::end(fields.m_SplitTimes), m_SplitTimes);
}

void cLap::ReadCar()
{
    // The set-up follows the fields the header begins with.
    Seek(cRafFields::kSize);
    Skip(8);
    ReadFloat(m_Car.m_RearAntiRoll);
    ReadFloat(m_Car.m_FrontAntiRoll);
    ReadFloat(m_Car.m_FinalDrive);
    ReadByte(m_Car.m_GearCount);
    Skip(3);
    for (float& ratio : m_Car.m_GearRatio)
        ReadFloat(ratio);
}

void cLap::ReadWheelHeaders()
{
    for (int s = 0; s < 4; ++s)
    {
        Seek(512 + 128 * s);
        float lat = 0.0f, lon = 0.0f;
        ReadFloat(lat);
        ReadFloat(lon);
        const int w = (lat > 0 ? 1 : 0) + (lon < 0 ? 2 : 0);
        m_WheelMap[s] = w;
        m_Car.m_WheelLatPos[w] = lat;
        m_Car.m_WheelLongPos[w] = lon;
        Skip(4);
        ReadFloat(m_Car.m_TyreRadius[w]);
        Skip(4);
        ReadFloat(m_Car.m_SuspRefLength[w]);
        Skip(5);
        ReadByte(m_Car.m_TyreType[w]);
        Skip(2);
        ReadFloat(m_Car.m_SpringStiffness[w]);
        ReadFloat(m_Car.m_BumpDamping[w]);
        ReadFloat(m_Car.m_ReboundDamping[w]);
        ReadFloat(m_Car.m_BrakeStrength[w]);
    }
    // The headers lie in ascending order, so the last one's reads tell whether the file ends
    // inside them; a file cut there is damaged, and its wheel map means nothing.
    if (Eof())
        ThrowEof();
    const int* map = m_WheelMap;
    wxASSERT(map[0] != map[1]);
    wxASSERT(map[0] != map[2]);
    wxASSERT(map[0] != map[3]);
    wxASSERT(map[1] != map[2]);
    wxASSERT(map[1] != map[3]);
    wxASSERT(map[2] != map[3]);
}

bool cLap::ReadSamples(cDerivedPass* derived, const std::atomic<bool>* stop)
{
    const cBlockLayout layout(m_WheelBlockOffset, m_WheelBlockSize);
    int wheelMap[4];
    std::copy(std::begin(m_WheelMap), std::end(m_WheelMap), wheelMap);
    // The sums and bounds stay in locals, which no sample written through a pointer can alias,
    // and reach the lap once, also when a block fails.
    float tyreTemp[4];
    std::copy(std::begin(m_AvgTyreTemp), std::end(m_AvgTyreTemp), tyreTemp);
    float minX = m_MinX, maxX = m_MaxX, minY = m_MinY, maxY = m_MaxY;
    int unphysical = 0;
    const auto keep = [&]
    {
        m_Unphysical = unphysical;
        std::copy(std::begin(tyreTemp), std::end(tyreTemp), m_AvgTyreTemp);
        m_MinX = minX;
        m_MaxX = maxX;
        m_MinY = minY;
        m_MaxY = maxY;
    };

    const int lapTime = GetClockLapTime();
    float firstTime = 0.0f;
    float firstDistance = 0.0f, lastDistance = 0.0f;
    if (derived)
        m_Distances.reserve(static_cast<std::size_t>(std::max(m_BlockCount, 0)));
    for (int m = 0; m < m_BlockCount; ++m)
    {
        if (stop != nullptr && m % kBlocksBetweenStopLooks == 0 && stop->load())
        {
            keep();
            throw cException("Loading stopped");
        }
        // Positions come from the header's sizes, which may be anything in a damaged file.
        const std::int64_t block =
            static_cast<std::int64_t>(m_HeaderSize) + static_cast<std::int64_t>(m_BlockSize) * m;
        Seek(block + layout.Start());
        const char* const range = ReadView(layout.Size());
        if (!range)
        {
            keep();
            ThrowEof();
        }
        const char* const main = layout.Main(range);
        const float x = Coordinate(main + 32);
        const float y = Coordinate(main + 36);
        lastDistance = Get<float>(main + 48);
        if (m == 0)
        {
            firstDistance = lastDistance;
            firstTime = FirstSampleTime(firstDistance, Get<float>(main + 24), lapTime);
        }

        if (derived)
        {
            cCarState* const state = m_States.Append(&m_Car);
            DecodeMain(main, *state);
            state->m_TimeInLap = cLapClock::SampleTime(firstTime, static_cast<std::size_t>(m));
            // Kept while the block is at hand: gathered from the samples afterwards, they
            // would be read again from memory a sample apart.
            m_Distances.push_back(state->m_Distance);
            const char* const wheels[4] = {layout.Wheel(range, 0), layout.Wheel(range, 1),
                                           layout.Wheel(range, 2), layout.Wheel(range, 3)};
            for (int s = 0; s < 4; ++s)
                DecodeWheel(wheels[s], *state, wheelMap[s]);
            // Counted while the block is at hand, for the warning the window gives.
            unphysical += CountUnphysicalFields(main, wheels);
        }
        for (int s = 0; s < 4; ++s)
            tyreTemp[wheelMap[s]] += TyreTemp(layout.Wheel(range, s));

        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        if (derived)
            derived->Read(static_cast<std::size_t>(m) + 1);
    }
    keep();
    // Counted as the samples' own times are, so that both loads judge the lap time alike.
    if (m_BlockCount > 0)
        m_SamplesTime = std::llround(static_cast<double>(cLapClock::SampleTime(
                                         firstTime, static_cast<std::size_t>(m_BlockCount) - 1)) *
                                     1000.0);
    return firstDistance < lastDistance;
}

int cLap::GetClockLapTime() const
{
    int splits[cRafFields::kMaxSplits] = {};
    const int count = cRafFields::IsValidSplitCount(m_SplitCount) ? m_SplitCount : 0;
    for (int s = 0; s < count; ++s)
        splits[s] = GetSplitTime(s);
    return cLapClock::LapTime(splits, count);
}

double cLap::TimeAt(float distance) const
{
    const std::size_t count = GetStateCount();
    wxASSERT(count > 0);
    if (count == 0)
        return 0.0;
    const cCarState& first = *GetState(0);
    const double t0 = first.m_TimeInLap;
    const double d0 = first.m_Distance;
    if (distance <= d0)
        return d0 > 0.0 ? t0 * std::max(0.0, static_cast<double>(distance)) / d0 : t0;

    const cCarState& last = *GetState(count - 1);
    const double dLast = last.m_Distance;
    const double tLast = last.m_TimeInLap;
    if (distance >= dLast)
    {
        const double length = GetTrackLength();
        const int ms = GetClockLapTime();
        const double lapTime = ms == cLapClock::kNoTime ? 0.0 : ms / 1000.0;
        if (length > dLast && lapTime > tLast)
            return tLast + (lapTime - tLast) * (std::min<double>(distance, length) - dLast) /
                               (length - dLast);
        const float speed = last.m_Speed;
        if (!IsPhysical(speed) || speed <= 0.0f || !IsPhysical(last.m_Distance))
            return tLast;
        return tLast + (distance - dLast) / std::max<double>(speed, kMinFinishSpeed);
    }

    const std::size_t i = FindStateIndex(distance);
    const cCarState& a = *GetState(i);
    const cCarState& b = *GetState(i + 1);
    const double da = a.m_Distance;
    const double db = b.m_Distance;
    // Samples at infinite distances give no fraction (inf / inf); the time is the sample's own.
    const double f = db > da ? (distance - da) / (db - da) : 0.0;
    const double ta = a.m_TimeInLap;
    return ta + (static_cast<double>(b.m_TimeInLap) - ta) *
                    (std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0);
}

int cLap::CountUnphysicalOwnValues() const
{
    const bool firstTime =
        GetStateCount() == 0 ||
        cLapClock::IsPhysicalFirstTime(GetState(0)->m_Distance, GetState(0)->m_Speed, GetClockLapTime());
    return (IsPhysical(GetTrackLength()) ? 0 : 1) + (firstTime ? 0 : 1);
}

std::size_t cLap::FindStateIndex(float distance) const
{
    wxASSERT(m_LoadStatus);
    // The search reads the distances' own array: a sample holds far more than its distance, so
    // that each step of the search on the samples would read memory of its own.
    wxASSERT(m_Distances.empty() || m_Distances.front() <= m_Distances.back());
    return FindSampleIndex(m_Distances.data(), m_Distances.size(), distance);
}

float cLap::Fraction(std::size_t i, float distance) const
{
    const float d0 = m_States.Item(i)->GetDistance();
    const float d1 = m_States.Item(i + 1)->GetDistance();
    const float span = d1 - d0;
    return span > 2.0e-6f ? static_cast<float>((static_cast<double>(distance) - d0) / span) : 0.0f;
}

void cLap::GetPositionAt(float distance, float& x, float& y) const
{
    wxASSERT(m_LoadStatus);
    const std::size_t count = m_States.GetCount();
    if (count == 0)
    {
        x = y = 0.0f;
        return;
    }
    const std::size_t i = FindStateIndex(distance);
    const cCarState* a = m_States.Item(i);
    if (i + 1 >= count)
    {
        x = a->GetX();
        y = a->GetY();
        return;
    }
    const cCarState* b = m_States.Item(i + 1);
    const double f = Fraction(i, distance);
    x = static_cast<float>(a->GetX() * (1.0 - f) + b->GetX() * f);
    y = static_cast<float>(a->GetY() * (1.0 - f) + b->GetY() * f);
}

float cLap::GetValueAt(float distance, int type, int wheel) const
{
    wxASSERT(m_LoadStatus);
    const std::size_t count = m_States.GetCount();
    if (count == 0)
        return 0.0f;
    const std::size_t i = FindStateIndex(distance);
    const float a = GetSampleValue(i, type, wheel);
    if (i + 1 >= count)
        return a;
    const float b = GetSampleValue(i + 1, type, wheel);
    const float f = Fraction(i, distance);
    if (cCarState::IsStepped(type))
        return f >= 0.5f ? b : a;
    return static_cast<float>(a * (1.0 - f) + static_cast<double>(b) * f);
}

float cLap::GetSampleValue(std::size_t index, int type, int wheel) const
{
    if (type < LOGTYPE_MATH)
        return m_States.Item(index)->GetValue(type, wheel);
    const std::size_t math = static_cast<std::size_t>(type - LOGTYPE_MATH);
    if (math < m_MathValues.size() && index < m_MathValues[math].size())
        return m_MathValues[math][index];
    return std::numeric_limits<float>::quiet_NaN();
}

void cLap::GetSampleValues(std::size_t first, std::size_t count, int type, int wheel,
                           float* out) const
{
    wxASSERT(first + count <= m_States.GetCount());
    if (type >= LOGTYPE_MATH)
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = GetSampleValue(first + i, type, wheel);
        return;
    }
    // The samples go to the channel's reader a run at a time, through a table of their addresses
    // small enough to stay in the cache with the run's values.
    constexpr std::size_t kRun = 256;
    const cCarState* samples[kRun];
    double values[kRun];
    for (std::size_t done = 0; done < count; done += kRun)
    {
        const std::size_t n = std::min(kRun, count - done);
        for (std::size_t i = 0; i < n; ++i)
            samples[i] = m_States.Item(first + done + i);
        cCarState::GetValues(type, wheel, cCarState::s_SpeedInMph, samples, n, values);
        // Each value is a float's value: the conversion loses nothing.
        for (std::size_t i = 0; i < n; ++i)
            out[done + i] = static_cast<float>(values[i]);
    }
}

std::vector<float> cLap::GetMathValues(std::size_t channel) const
{
    return channel < m_MathValues.size() ? m_MathValues[channel] : std::vector<float>();
}

void cLap::SetMathValues(std::vector<std::vector<float>>&& values)
{
    // Without math channels every lap still hears from the worker once; counting that would
    // have every view of the lap read its built-in channels again for nothing.
    if (values.empty() && m_MathValues.empty())
        return;
    m_MathValues = std::move(values);
    ++m_MathStamp;
    ++m_Changes;
}
