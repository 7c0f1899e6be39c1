#pragma once
// Base of everything the interface draws (images, labels). A graphic covers its object's
// RectTransform; with raycastTarget set the pointer can hit it there.
//
// A control's colour transition tints a graphic without touching `color`: the tint fades
// on real time, so it keeps working while the game's time scale is 0.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    enum class Kind { Image, Label };

    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether the pointer can hit this graphic.
    bool raycastTarget = true;

    virtual Kind GetKind() const = 0;
    RectTransform* GetRectTransform() const;
    // The nearest canvas on this object or above it.
    Canvas* GetCanvas() const;

    // Fades the transition tint to `target` over `duration` seconds of real time (0: at once).
    void CrossFadeColor(const glm::vec4& target, float duration);
    // The tint now (white when no transition ever ran).
    glm::vec4 CurrentTint() const;

    // Whether a screen point lies on this graphic (its rect; images refine it for circles).
    virtual bool HitTest(glm::vec2 screenPoint) const;

protected:
    Graphic() = default;

private:
    glm::vec4 _tintFrom{1.0f};
    glm::vec4 _tintTo{1.0f};
    double _tintStart = 0;
    float _tintDuration = 0;
};

} // namespace eng
