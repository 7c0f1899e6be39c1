/*
 * Holds the settings in one object created at first use; Reset overwrites it in place, so
 * references to it remain valid.
 */
#include "engine/render/RenderSettings.h"

namespace eng {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings{}; }

} // namespace eng
