#pragma once
// Decides how many screen pixels a canvas unit is for the root canvas on the same object.
// With ScaleWithScreenSize the interface is authored at referenceResolution (a portrait
// phone, 1080 x 1920) and scaled to the window: matchWidthOrHeight 0 follows the width,
// 1 the height, values between blend the two on a logarithmic scale.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace eng {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    // The scale of ConstantPixelSize.
    float scaleFactor = 1.0f;

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(glm::vec2 screenSize) const;
};

} // namespace eng
