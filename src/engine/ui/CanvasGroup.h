#pragma once
// Shared opacity and input switches for an element and everything below it. Nested groups
// multiply their alpha and combine their switches, up to a group with ignoreParentGroups.
#include "engine/core/Component.h"

namespace eng {

class GameObject;

class CanvasGroup final : public Component {
public:
    // Opacity multiplied into every graphic below, in [0, 1].
    float alpha = 1.0f;
    // Whether the controls below accept input.
    bool interactable = true;
    // Whether the graphics below can be hit by the pointer at all.
    bool blocksRaycasts = true;
    // Starts a fresh combination here instead of inheriting the groups above.
    bool ignoreParentGroups = false;

    // The combined state of the enabled groups on `object` and above it.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Combined(const GameObject& object);
};

} // namespace eng
