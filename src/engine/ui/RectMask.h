#pragma once
// Clips everything below its object to its rect (the viewport of a scroll view): what lies
// outside is neither drawn nor hit. The graphic on the mask's own object is not clipped.
// Clipping is by the rect's axis-aligned screen box.
#include "engine/core/Component.h"

namespace eng {

class RectMask final : public Component {};

} // namespace eng
