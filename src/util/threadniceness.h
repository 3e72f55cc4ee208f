#pragma once

// The scheduling niceness of the calling thread alone (Linux gives each thread its own); 0, and
// no change, elsewhere.
int GetThreadNiceness();
void SetThreadNiceness(int niceness);

// The lowest priority a thread can take, so that its work never makes the window sluggish.
constexpr int kLowestNiceness = 19;
