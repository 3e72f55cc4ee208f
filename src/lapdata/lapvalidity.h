#pragma once

// Whether the simulator judged a lap clean, as the header's HLVC byte says: 1 legal, 2 illegal
// (the car left the track, cut a corner ...), anything else unchecked. Every reader of the byte
// takes its meaning from here.
enum eLapValidity
{
    VALIDITY_LEGAL,
    VALIDITY_ILLEGAL,
    VALIDITY_UNKNOWN,
};

eLapValidity ValidityOf(unsigned char hlvcStatus);
// "legal", "illegal" or "unknown".
const char* ValidityName(eLapValidity validity);
