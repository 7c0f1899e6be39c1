#pragma once
// A coloured picture filling its rect: a Sprite (procedural shape or texture) tinted by
// `color`. As a Filled image it shows only `fillAmount` of itself, cut horizontally,
// vertically or radially from `fillOrigin` (progress bars, countdown rings).
//
// Fill origins, by method:
//   Horizontal  0 left, 1 right
//   Vertical    0 bottom, 1 top
//   Radial90    0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about)
//   Radial180   0 bottom, 1 left, 2 top, 3 right (the edge it turns about)
//   Radial360   0 bottom, 1 right, 2 top, 3 left (where the sweep starts, about the centre)
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    // Shown fraction in [0, 1] of a Filled image.
    float fillAmount = 1.0f;
    // Radial fills sweep clockwise (else counter-clockwise).
    bool fillClockwise = true;

    Kind GetKind() const override { return Kind::Image; }
    // Circles are hit only inside the circle.
    bool HitTest(glm::vec2 screenPoint) const override;
};

} // namespace eng
