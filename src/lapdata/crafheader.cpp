#include "crafheader.h"

#include "lapdata/catalogue.h"
#include "lapdata/craffields.h"

bool cRafHeader::Parse(const char* data, std::size_t size)
{
    // A row shows only the fields wholly there: a name cut short would look like another.
    const cRafFields fields(data, size, cRafFields::eCutText::EMPTY);
    if (!fields.IsRaf())
        return false;

    m_Player = fields.m_Player;
    m_Car = FindCarCode(fields.m_CarName);
    m_Config = fields.m_ConfigName;
    m_Track = fields.m_TrackCode;
    m_HasLapTime = fields.HasLapTime();
    m_LapTime = fields.GetLapTime();
    // The checks of the lap reader that the header alone settles.
    m_Loadable = size >= kReadSize && fields.GetRefusal().empty();
    m_CompleteSize = fields.Holds(cRafFields::kBlockCount) ? fields.GetCompleteSize() : 0;
    return true;
}
