/*
 * Builds keys from lap stamps and the speed unit, copied at construction so that later changes
 * show up as a difference.
 */
#include "creadkey.h"

#include "ccarstate.h"
#include "clap.h"

cReadKey::cReadKey() : m_SpeedInMph(cCarState::s_SpeedInMph) {}

cReadKey::cReadKey(std::initializer_list<const cLap*> laps) : cReadKey()
{
    m_Laps.reserve(laps.size());
    for (const cLap* lap : laps)
        Add(lap);
}

cReadKey::cReadKey(const std::vector<const cLap*>& laps) : cReadKey()
{
    m_Laps.reserve(laps.size());
    for (const cLap* lap : laps)
        Add(lap);
}

void cReadKey::Add(const cLap* lap)
{
    // An empty stamp holds the null lap's place, so a lap followed by null differs from that lap
    // alone.
    m_Laps.push_back(lap != nullptr ? lap->GetStamp() : cLapStamp());
}

bool cReadKey::operator==(const cReadKey& other) const
{
    return m_SpeedInMph == other.m_SpeedInMph && m_Laps == other.m_Laps;
}
