#pragma once

class cLap;

// The one lap that the session and the set-up marks of the properties compare with. Until the
// window has a reference of the user's choice, it is the fastest lap loaded (FindFastestLap over
// the laps in load order); null when no lap has a lap time. Every view that compares set-ups or
// cuts the session's corners asks here, so that one change switches them all.
const cLap* FindReferenceLap();
