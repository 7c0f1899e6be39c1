/*
 * Activates the button's object before its show animation and deactivates it after its hide
 * animation.
 */
#include "ui/ZelButton.h"

#include "engine/core/GameObject.h"
#include "ui/ButtonAnim.h"

void ZelButton::Awake() {
    eng::Button::Awake();
    if (!buttonAnim) buttonAnim = GetComponent<ButtonAnim>();
}

void ZelButton::Show(bool instant) {
    GetGameObject().SetActive(true);
    if (instant) return;
    if (ButtonAnim* anim = buttonAnim.Get()) anim->ShowAnim({});
}

void ZelButton::Hide(bool instant) {
    ButtonAnim* anim = buttonAnim.Get();
    if (instant || !anim) {
        GetGameObject().SetActive(false);
        return;
    }
    // The button may be destroyed before the animation ends, so the callback holds a ref and does
    // nothing once it is empty.
    eng::Ref<ZelButton> self(this);
    anim->HideAnim([self] {
        if (ZelButton* button = self.Get()) button->GetGameObject().SetActive(false);
    });
}
