#include "clap.h"

#include "catalogue.h"
#include "util/ccolourlist.h"
#include "util/cexception.h"
#include "util/global.h"

#include <wx/debug.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kMaxBlocks = 180000;
constexpr float kSampleInterval = 0.01f; // the simulator records a sample every 10 ms
constexpr int kDerivedSpan = 5;          // neighbours this far away give the derived values

[[noreturn]] void ThrowEof()
{
    throw cException("Unexpected end-of-file");
}
} // namespace

cLap::cLap(const wxString& name) : m_Name(name), m_Colour(cColourList::AllocColour()) {}

cLap::~cLap()
{
    cColourList::ReleaseColour(m_Colour);
}

wxString cLap::GetName() const
{
    wxASSERT(this->m_PtrChecker.IsValid());
    return m_Name;
}

int cLap::GetSplitTime(int index) const
{
    wxASSERT(index >= 0 && index < 4);
    return (index >= 0 && index < 4) ? m_SplitTimes[index] : 0;
}

int cLap::GetLapTime() const
{
    // The split count is checked by the loader; a lap that failed before may still be asked.
    return (m_SplitCount >= 1 && m_SplitCount <= 4) ? m_SplitTimes[m_SplitCount - 1] : 0;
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
    return m_States.Item(index);
}

void cLap::Load(const wxString& path)
{
    wxASSERT(!IsOpened());
    wxASSERT(!m_LoadStatus);
    m_FileName = path;
    try
    {
        DoLoad();
    }
    catch (const cException& e)
    {
        m_LoadError = e.GetMessage();
        Close();
    }
}

void cLap::DoLoad()
{
    if (!Open(m_FileName))
        throw cException("Could not open file");

    ReadHeader();
    ReadCar();
    ReadWheelHeaders();
    ReadSamples();
    Close();

    const std::size_t count = m_States.GetCount();
    if (!(m_States.Item(0)->m_Distance < m_States.Item(count - 1)->m_Distance))
        throw cException("File format error (descending distance-in-lap)");
    for (float& t : m_AvgTyreTemp)
        t /= static_cast<float>(count);
    ComputeDerived();

    m_LoadStatus = true;
    m_Visible = true;
}

void cLap::ReadHeader()
{
    wxString magic;
    ReadString(magic, 6);
    if (magic != "LFSRAF")
        throw cException("Not a RAF file");
    Skip(2);
    signed char version = 0;
    ReadByte(version);
    if (version != 2)
        throw cException("Unknown RAF format version (%d)", static_cast<int>(version));
    Skip(3);

    std::int16_t headerSize = 0, blockSize = 0, wheelBlockSize = 0, wheelBlockOffset = 0;
    ReadWord(headerSize);
    ReadWord(blockSize);
    ReadWord(wheelBlockSize);
    ReadWord(wheelBlockOffset);
    wxASSERT(headerSize == 1024);
    wxASSERT(blockSize == 192);
    wxASSERT(wheelBlockSize == 32);
    wxASSERT(wheelBlockOffset == 64);
    m_HeaderSize = headerSize;
    m_BlockSize = blockSize;
    m_WheelBlockSize = wheelBlockSize;
    m_WheelBlockOffset = wheelBlockOffset;

    std::int32_t blockCount = 0;
    ReadInt(blockCount);
    if (blockCount < 1 || blockCount > kMaxBlocks)
        throw cException("File format error (block count = %d)", static_cast<int>(blockCount));
    m_BlockCount = blockCount;

    ReadString(m_TrackCode, 4);
    ReadFloat(m_TrackLength);
    ReadString(m_Player, 32);
    ConvertLFSText(m_Player);
    ReadString(m_Car.m_Name, 32);
    ReadString(m_TrackField, 32);
    ReadString(m_ConfigField, 16);

    const wxString trackField = m_TrackField;
    const wxString configField = m_ConfigField;
    const wxString code = FindTrackCode(m_TrackField, m_ConfigField);
    if (code.empty())
        throw cException("Unknown track (%s)", trackField + configField);
    if (m_TrackCode.empty())
        m_TrackCode = code;
    wxASSERT(code == m_TrackCode);
    if (!(m_TrackLength > 0))
        throw cException("Can't handle files for track %s", m_TrackCode);
    m_TrackName = m_TrackField + " " + m_ConfigField;

    Skip(16);
    ReadString(m_Version, 8);
    ReadByte(m_DriverAids);
    unsigned char wheelCount = 0;
    ReadByte(wheelCount);
    if (wheelCount != 4)
        throw cException("Can only handle cars with 4 wheels");
    ReadByte(m_HlvcStatus);
    ReadByte(m_SplitCount);
    // The last split is the lap time; a count outside the four slots would read past them.
    if (m_SplitCount < 1 || m_SplitCount > 4)
        throw cException("File format error (split count = %d)", static_cast<int>(m_SplitCount));
    for (int& split : m_SplitTimes)
    {
        std::int32_t t = 0;
        ReadInt(t);
        split = t;
    }
}

void cLap::ReadCar()
{
    Seek(188);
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
    const int* map = m_WheelMap;
    wxASSERT(map[0] != map[1]);
    wxASSERT(map[0] != map[2]);
    wxASSERT(map[0] != map[3]);
    wxASSERT(map[1] != map[2]);
    wxASSERT(map[1] != map[3]);
    wxASSERT(map[2] != map[3]);
}

void cLap::ReadSamples()
{
    float time = 0.0f;
    for (int m = 0; m < m_BlockCount; ++m)
    {
        // Positions come from the header's sizes, which may be anything in a damaged file.
        const std::int64_t block = static_cast<std::int64_t>(m_HeaderSize) +
                                   static_cast<std::int64_t>(m_BlockSize) * m;
        if (Eof() || block < 0 || block >= GetLength())
            ThrowEof();
        Seek(block);
        cCarState* const state = m_States.Append(&m_Car);
        ReadFloat(state->m_Throttle);
        ReadFloat(state->m_Brake);
        ReadFloat(state->m_Steer);
        ReadFloat(state->m_Clutch);
        Skip(4);
        ReadByte(state->m_Gear);
        Skip(3);
        ReadFloat(state->m_Speed);
        Skip(4);
        std::int32_t pos[3] = {0, 0, 0};
        for (std::int32_t& p : pos)
            ReadInt(p);
        state->m_Position = cVector(static_cast<float>(pos[0] / 65536.0),
                                    static_cast<float>(pos[1] / 65536.0),
                                    static_cast<float>(pos[2] / 65536.0));
        ReadFloat(state->m_EngineSpeed);
        ReadFloat(state->m_Distance);

        if (m == 0)
            // A car standing at the line has no time from distance over speed: it starts at 0.
            time = state->m_Speed != 0.0f ? state->m_Distance / state->m_Speed : 0.0f;
        else
            time += kSampleInterval;
        state->m_TimeInLap = time;

        ReadDirection(state->m_Right);
        ReadDirection(state->m_Fwd);
        if (Eof())
            ThrowEof();

        for (int s = 0; s < 4; ++s)
        {
            const std::int64_t wheelBlock = block + m_WheelBlockOffset +
                                            static_cast<std::int64_t>(m_WheelBlockSize) * s;
            if (wheelBlock < 0)
                ThrowEof();
            Seek(wheelBlock);
            const int w = m_WheelMap[s];
            ReadFloat(state->m_SuspDeflection[w]);
            ReadFloat(state->m_WheelAngle[w]);
            ReadFloat(state->m_LatForce[w]);
            ReadFloat(state->m_LongForce[w]);
            ReadFloat(state->m_TyreLoad[w]);
            ReadFloat(state->m_AngularSpeed[w]);
            ReadFloat(state->m_Camber[w]);
            signed char temp = 0;
            ReadByte(temp);
            if (Eof())
                ThrowEof();
            m_AvgTyreTemp[w] += temp;
        }

        m_MinX = std::min(m_MinX, state->m_Position.x);
        m_MaxX = std::max(m_MaxX, state->m_Position.x);
        m_MinY = std::min(m_MinY, state->m_Position.y);
        m_MaxY = std::max(m_MaxY, state->m_Position.y);
    }
}

void cLap::ReadDirection(cVector& v)
{
    std::int16_t c[3] = {0, 0, 0};
    for (std::int16_t& k : c)
        ReadWord(k);
    v = cVector(static_cast<float>(c[0] * (1.0 / 32767)), static_cast<float>(c[1] * (1.0 / 32767)),
                static_cast<float>(c[2] * (1.0 / 32767)));
    v.Normalise();
}

void cLap::ComputeDerived()
{
    const std::size_t count = m_States.GetCount();
    for (std::size_t i = 1; i + 1 < count; ++i)
    {
        const std::size_t prev = i >= kDerivedSpan ? i - kDerivedSpan : 0;
        const std::size_t next = std::min(i + kDerivedSpan, count - 1);
        m_States.Item(i)->ComputeDerived(*m_States.Item(prev), *m_States.Item(next));
    }
}

std::size_t cLap::FindStateIndex(float distance) const
{
    wxASSERT(m_LoadStatus);
    const std::size_t count = m_States.GetCount();
    if (count == 0)
        return 0;
    std::size_t lo = 0;
    std::size_t hi = count - 1;
    if (GetState(lo)->GetDistance() >= distance)
        return 0;
    if (GetState(hi)->GetDistance() <= distance)
        return hi;
    wxASSERT(GetState(lo)->GetDistance() <= GetState(hi)->GetDistance());
    while (hi - lo >= 2)
    {
        const std::size_t mid = (lo + hi) / 2;
        if (GetState(mid)->GetDistance() >= distance)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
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
    const float a = m_States.Item(i)->GetValue(type, wheel);
    if (i + 1 >= count)
        return a;
    const float b = m_States.Item(i + 1)->GetValue(type, wheel);
    const float f = Fraction(i, distance);
    if (cCarState::IsStepped(type))
        return f >= 0.5f ? b : a;
    return static_cast<float>(a * (1.0 - f) + static_cast<double>(b) * f);
}
