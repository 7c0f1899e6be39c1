#pragma once
// Overrides the sizes an element offers to the layout group it is in. A value below 0
// leaves the element's own value (0, or a label's text size) in place.
#include "engine/core/Component.h"

namespace eng {

class LayoutElement final : public Component {
public:
    // Taken out of its parent's layout altogether (the group neither places nor counts it).
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    // Share of the space left over once every element has its preferred size.
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

} // namespace eng
