#pragma once
// Shared wait objects for routines, cached by duration so repeated waits allocate nothing.
#include <map>

#include "engine/core/Routine.h"

class Yielders {
public:
    // The wait for `seconds` of game time, rounded to hundredths (ties to even: 0.125 and
    // 0.12 share the 0.12 s wait). The cache only grows.
    static const eng::WaitForSeconds& Get(float seconds);
    // Resumes a routine at the end of the current frame.
    static const eng::WaitForEndOfFrame& EndOffFrame();
    // Number of cached durations (diagnostics).
    static size_t CachedCount();

    // The cache key of a duration.
    static float Key(float seconds);
};
