#pragma once
// The timed close of the popups that close themselves (the notification, the no-internet
// notice): a routine on the popup that waits on game time, so it stands still while the
// game's time scale is 0, and then closes the popup. The routine ends with the popup's object
// when the popup is closed earlier.
#include "engine/core/Routine.h"

class UIPanel;

struct SelfClosing {
    // Closes `panel` after `seconds` of game time (in the next frame for 0 or less). The wait
    // `running` holds, from an earlier opening, is stopped first; `running` then holds the new one.
    static void CloseAfter(UIPanel& panel, eng::RoutineHandle& running, float seconds);
};
