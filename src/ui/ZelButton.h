#pragma once
// The interface button used throughout the game: the engine's button plus Show and Hide,
// which play the ButtonAnim on the same object (its press squash and click sound come from
// there too).
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class ButtonAnim;

class ZelButton : public eng::Button {
public:
    // The animation on the same object; may be empty.
    eng::Ref<ButtonAnim> buttonAnim;

    // Activates the button, then plays its show animation unless `instant`.
    void Show(bool instant);
    // Deactivates the button: at once when `instant` or without an animation, else when its
    // hide animation ends.
    void Hide(bool instant);

public: // engine hooks
    // Takes the ButtonAnim of the object when none is set.
    void Awake() override;
};
