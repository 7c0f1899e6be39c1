/*
 * Drops a signal equal to the stored flag; otherwise stores it before calling the client, so a
 * nested repeat is ignored.
 */
#include "engine/app/AppLifecycle.h"

#include "engine/app/FrameClient.h"

namespace eng {

void AppLifecycle::SetFocused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    _client.ApplicationFocus(focused);
}

void AppLifecycle::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    _client.ApplicationPause(paused);
}

} // namespace eng
