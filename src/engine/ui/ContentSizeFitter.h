#pragma once
// Sizes its own rect to what its content asks for on each axis (a scroll view's content
// grows with its rows): the minimum or the preferred size of the element, as its layout
// group or label computes it. Runs in the layout pass before the element's own layout group
// places the children.
#include "engine/core/Component.h"

namespace eng {

class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace eng
