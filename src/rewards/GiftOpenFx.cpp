/*
 * Plays a timed sequence: box and glow grow, Open lifts the lid and raises the amount at 0.45 s,
 * and the group fades from 1.6 s until the object destroys itself at about 1.9 s. Play schedules
 * both later steps as delayed calls targeted at this component, so one Kill in Play or OnDestroy
 * cancels them. The callbacks hold a Ref instead of a raw pointer and do nothing once the
 * component is gone.
 */
#include "rewards/GiftOpenFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTweens.h"
#include "foundation/Utils.h"
#include "ui/AudioAssistant.h"

namespace {
constexpr float kPopTime = 0.35f;
constexpr float kLidTime = 0.4f;
constexpr float kLidRise = 260.0f;
constexpr float kAmountRise = 200.0f;
constexpr float kFadeTime = 0.3f;
} // namespace

void GiftOpenFx::Play(int coins) {
    _opened = false;
    // Delayed calls left from an earlier Play would open or destroy the effect ahead of the new
    // schedule.
    eng::TweenManager::Kill(this);
    if (eng::Label* label = amountText.Get()) {
        label->text = "+" + Utils::ToFormatString(coins);
        // At scale 0 the amount stays unseen until Open scales it up.
        label->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    if (eng::Transform* b = box.Get()) {
        b->SetLocalScale(glm::vec3(0.0f));
        eng::DoScale(*b, 1.0f, kPopTime).SetEase(eng::EasingType::OutBack).SetUnscaledTime();
    }
    if (eng::Transform* g = glow.Get()) {
        g->SetLocalScale(glm::vec3(0.0f));
        eng::DoScale(*g, 1.0f, kPopTime * 2).SetEase(eng::EasingType::OutQuad).SetUnscaledTime();
        // Half a turn spread over the whole 1.9 s, linear so that the speed stays even.
        eng::DoRotate(*g, glm::vec3(0, 0, -180), kDuration, eng::RotateMode::FastBeyond360)
            .SetEase(eng::EasingType::Linear)
            .SetUnscaledTime();
    }
    if (eng::CanvasGroup* g = group.Get()) g->alpha = 1.0f;
    eng::Ref<GiftOpenFx> self(this);
    eng::TweenManager::DelayedCall(
        kOpenTime,
        [self] {
            if (GiftOpenFx* fx = self.Get()) fx->Open();
        },
        true)
        .SetTarget(this);
    // The delay is 1.9 - 0.3 = 1.6 s, so the 0.3 s fade ends at kDuration.
    eng::TweenManager::DelayedCall(
        kDuration - kFadeTime,
        [self] {
            GiftOpenFx* fx = self.Get();
            if (!fx) return;
            eng::CanvasGroup* g = fx->group.Get();
            // With no group there is nothing to fade, so the object goes at 1.6 s.
            if (!g) {
                eng::Destroy(fx->GetGameObject());
                return;
            }
            eng::DoFade(*g, 0.0f, kFadeTime).SetUnscaledTime().OnComplete([self] {
                if (GiftOpenFx* done = self.Get()) eng::Destroy(done->GetGameObject());
            });
        },
        true)
        .SetTarget(this);
}

void GiftOpenFx::Open() {
    _opened = true;
    AudioAssistant::Shot(TypeSound::OpenPopup);
    if (eng::Transform* l = lid.Get()) {
        // The move takes an end position, so the offset is added to where the lid rests now.
        const glm::vec3 at = l->GetLocalPosition();
        eng::DoLocalMove(*l, at + glm::vec3(60, kLidRise, 0), kLidTime)
            .SetEase(eng::EasingType::OutQuad)
            .SetUnscaledTime();
        eng::DoLocalRotate(*l, glm::vec3(0, 0, -28), kLidTime).SetUnscaledTime();
    }
    if (eng::Label* label = amountText.Get()) {
        eng::Transform& t = label->GetTransform();
        eng::DoScale(t, 1.0f, 0.3f).SetEase(eng::EasingType::OutBack).SetUnscaledTime();
        eng::DoLocalMove(t, t.GetLocalPosition() + glm::vec3(0, kAmountRise, 0), 0.5f)
            .SetEase(eng::EasingType::OutQuad)
            .SetUnscaledTime();
    }
}

void GiftOpenFx::OnDestroy() { eng::TweenManager::Kill(this); }
