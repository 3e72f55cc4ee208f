/*
 * Maps the status byte to a verdict and the verdict to its word, with a default in both steps.
 */
#include "lapvalidity.h"

namespace
{
constexpr unsigned char kHlvcLegal = 1;
constexpr unsigned char kHlvcIllegal = 2;
} // namespace

eLapValidity ValidityOf(unsigned char hlvcStatus)
{
    switch (hlvcStatus)
    {
    case kHlvcLegal:
        return VALIDITY_LEGAL;
    case kHlvcIllegal:
        return VALIDITY_ILLEGAL;
    // 0, 3 and 255 all end here.
    default:
        return VALIDITY_UNKNOWN;
    }
}

const char* ValidityName(eLapValidity validity)
{
    switch (validity)
    {
    case VALIDITY_LEGAL:
        return "legal";
    case VALIDITY_ILLEGAL:
        return "illegal";
    default:
        return "unknown";
    }
}
