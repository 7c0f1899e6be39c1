/*
 * Each key event raises the stored count, shows one icon per held key and flies the newest from
 * where it was found into its slot. The flight is a chain of completion callbacks (rise, hold and
 * fly, then fade the strip out), while the icon's pop and the strip's fade-in run beside it.
 * Listening is tied to being enabled, and OnDestroy kills the tweens of the icons and the strip.
 */
#include "rewards/KeyStatus.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventGlobalManager.h"
#include "game/GameManager.h"

void KeyStatus::OnEnable() {
    if (eng::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
    _mainCamera = eng::Camera::Main();
    if (EventGlobalManager* hub = Evm()) {
        // Remembers the hub subscribed to, so that OnDisable removes the listener from that same
        // object.
        _hub = hub;
        hub->OnCollectKey.AddListener(this, &KeyStatus::CollectKey);
    }
}

void KeyStatus::OnDisable() {
    if (EventGlobalManager* hub = _hub.Get()) hub->OnCollectKey.RemoveListener(this, &KeyStatus::CollectKey);
}

void KeyStatus::OnDestroy() {
    for (const eng::Ref<eng::RectTransform>& key : keys)
        if (eng::RectTransform* rect = key.Get()) eng::TweenManager::Kill(rect);
    if (eng::CanvasGroup* group = canvasGroup.Get()) eng::TweenManager::Kill(group);
}

void KeyStatus::CollectKey(glm::vec3 worldPosition) {
    GameManager* gm = Gm();
    if (!gm) return;
    UserData& user = gm->data.user;
    user.KeyCount(user.KeyCount() + 1);
    // Read back instead of reusing the sum, because the count is capped: a key found while holding
    // three leaves it at three, and the third icon flies again.
    const int count = user.KeyCount();

    eng::CanvasGroup* group = canvasGroup.Get();
    // A fade-out pending from the previous key would hide the strip during this flight.
    if (group) eng::TweenManager::Kill(group);
    eng::Ref<eng::CanvasGroup> groupRef(group);
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        eng::RectTransform* icon = keys[i].Get();
        if (!icon) continue;
        // The anchor moves run on the RectTransform and the pop on its Transform, so both are
        // killed before the icon is reset.
        eng::TweenManager::Kill(icon);
        eng::TweenManager::Kill(&icon->GetTransform());
        icon->GetGameObject().SetActive(i < count);
        icon->anchoredPosition = {0, 0};
        icon->GetTransform().SetLocalScale(glm::vec3(1.0f));
        // With a count of 2, icon 0 rests in its slot, icon 1 goes on to fly and icon 2 is hidden.
        if (i + 1 != count) continue;

        // The newest key starts where it was found.
        eng::Camera* camera = _mainCamera.Get();
        if (!camera) camera = eng::Camera::Main();
        const eng::RectTransform* slot = icon->GetParentRect();
        glm::vec2 local(0.0f);
        if (camera && slot) {
            const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
            // A point behind the camera has no place on screen; the key then starts in its slot.
            if (screen.z > 0 && slot->ScreenPointToLocalPoint(glm::vec2(screen), local))
                icon->anchoredPosition = local;
        }
        icon->SyncTransform();
        icon->GetTransform().SetLocalScale(glm::vec3(0.0f));
        eng::DoScale(icon->GetTransform(), 1.0f, kPopTime).SetUnscaledTime();
        eng::Ref<eng::RectTransform> iconRef(icon);
        // Relative, so the icon rises 100 from wherever it starts; the next move ends at {0, 0},
        // its place in the slot.
        eng::DoAnchorPosY(*icon, kRise, kRiseTime)
            .SetRelative()
            .SetUnscaledTime()
            .OnComplete([iconRef, groupRef] {
                eng::RectTransform* rect = iconRef.Get();
                if (!rect) return;
                eng::DoAnchorPos(*rect, {0, 0}, kFlyTime)
                    .SetDelay(kHoldTime)
                    .SetUnscaledTime()
                    .OnComplete([groupRef] {
                        // The key lands after 0.3 + 0.5 + 0.5 = 1.3 s, so this fade starts at
                        // about 2.3 s and ends at 2.8 s.
                        if (eng::CanvasGroup* g = groupRef.Get())
                            eng::DoFade(*g, 0.0f, kFadeTime).SetDelay(kShownAfterLanding).SetUnscaledTime();
                    });
            });
    }
    if (group) eng::DoFade(*group, 1.0f, kFadeTime).SetUnscaledTime();
}
