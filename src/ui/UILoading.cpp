/*
 * Moves the loading bar with a tween targeted at the view: Progress starts it, SetBarValue writes
 * each step to the stored value and the slider, and LateUpdate copies over values written
 * directly.
 */
#include "ui/UILoading.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

void UILoading::ChangeLoadingBackground(const eng::Sprite& sprite) {
    if (eng::Image* image = loadingBg.Get()) image->sprite = sprite;
}

void UILoading::Write(std::string text) {
    if (eng::Label* label = loadingLb.Get()) label->text = std::move(text);
}

void UILoading::Progress(float p, float speed) {
    // Two tweens at once would both write the bar.
    eng::TweenManager::Kill(this);
    // The link tests this ref, so the tween can tell that the view is gone.
    eng::Ref<UILoading> self(this);
    // The last argument is a rate: from 0.5 to 1 at speed 2 takes 0.25 seconds.
    eng::TweenManager::To([this] { return progressBar.value; }, [this](float v) { SetBarValue(v); }, p, speed)
        .SetSpeedBased()
        .SetEase(eng::EasingType::Linear)
        .SetUnscaledTime()
        .SetTarget(this)
        .SetLink([self] { return static_cast<bool>(self); });
}

void UILoading::SetBarValue(float value) {
    progressBar.value = value;
    if (eng::Slider* slider = progressBar.slider.Get()) slider->SetValueWithoutNotify(value);
}

void UILoading::LateUpdate() {
    if (eng::Slider* slider = progressBar.slider.Get())
        if (slider->GetValue() != progressBar.value) slider->SetValueWithoutNotify(progressBar.value);
}

void UILoading::OnDestroy() { eng::TweenManager::Kill(this); }
