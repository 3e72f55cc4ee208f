/*
 * Leaves the corner list empty and sets only the status text.
 */
#include "ccornerfinder.h"

#include "clap.h"

cCornerFinder::cCornerFinder(const cLap& lap)
{
    (void)lap;
    m_Status = "No corners found: not computed yet";
}
