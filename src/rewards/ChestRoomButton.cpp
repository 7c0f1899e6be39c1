/*
 * Polls the key count every frame and redraws the pips, rim, dot and pulse only when it differs
 * from the count last drawn. Enabling forces a full redraw, because disabling kills the pulse and
 * resets scale and rotation. A tap goes to PopupChestRoom; when that refuses, a shake runs on the
 * same transform as the pulse, so each clears the transform's tweens before it starts.
 */
#include "rewards/ChestRoomButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "rewards/PopupChestRoom.h"
#include "ui/ZelButton.h"

namespace {
constexpr glm::vec4 kPipOn{1.0f, 0xC8 / 255.0f, 0x3D / 255.0f, 1.0f};
constexpr glm::vec4 kPipOff{1.0f, 1.0f, 1.0f, 0.22f};
constexpr glm::vec4 kRimLit{1.0f, 0xE0 / 255.0f, 0x8A / 255.0f, 1.0f};
} // namespace

void ChestRoomButton::OnEnable() { Refresh(true); }

void ChestRoomButton::Update() { Refresh(false); }

void ChestRoomButton::OnDisable() {
    eng::TweenManager::Kill(&Transform());
    Transform().SetLocalScale(glm::vec3(1.0f));
    Transform().SetLocalEulerAngles({0, 0, 0});
}

void ChestRoomButton::Refresh(bool force) {
    const GameManager* gm = Gm();
    const int keys = gm ? gm->data.user.KeyCount() : 0;
    // _shownKeys starts at -1, so even a count of 0 differs from it the first time.
    if (!force && keys == _shownKeys) return;
    _shownKeys = keys;
    for (int i = 0; i < static_cast<int>(keyPips.size()); ++i)
        if (eng::Image* pip = keyPips[i].Get()) pip->color = i < keys ? kPipOn : kPipOff;
    const bool lit = keys >= UserData::MaxKeyCount;
    if (eng::Image* image = face.Get()) {
        // The face's own rim is read once, before the first overwrite; reading it again while lit
        // would store the gold rim as the normal one.
        if (!_rimKept) {
            _rimKept = true;
            _rimWidth = image->sprite.outlineWidth;
            _rimColor = image->sprite.outlineColor;
        }
        // An own rim of 2 becomes max(8, 5) = 8 when lit, and one of 7 becomes 10.
        image->sprite.outlineWidth = lit ? std::max(8.0f, _rimWidth + 3.0f) : _rimWidth;
        image->sprite.outlineColor = lit ? kRimLit : _rimColor;
    }
    if (eng::GameObject* dot = notif.Get()) dot->SetActive(lit);
    eng::Transform& t = Transform();
    // Going from 1 to 2 keys leaves the transform alone. When the lit state flips, the reset to
    // scale 1 keeps a new pulse from starting half grown.
    if (lit != _lit || force) {
        eng::TweenManager::Kill(&t);
        t.SetLocalScale(glm::vec3(1.0f));
        t.SetLocalEulerAngles({0, 0, 0});
        if (lit)
            eng::DoScale(t, 1.08f, 0.6f)
                .SetLoops(-1, eng::LoopType::Yoyo)
                .SetEase(eng::EasingType::InOutSine)
                .SetUnscaledTime();
    }
    _lit = lit;
}

bool ChestRoomButton::Open() {
    if (PopupChestRoom::Show()) return true;
    // Not enough keys: a short shake says so.
    eng::Transform& t = Transform();
    eng::TweenManager::Kill(&t);
    // A quick second tap can cut a shake midway; starting from upright keeps the tilts from adding
    // up. Four yoyo loops end upright again after 4 * 0.06 = 0.24 s.
    t.SetLocalEulerAngles({0, 0, 0});
    eng::TweenManager::ToRotation([&t] { return t.GetLocalRotation(); },
                                  [&t](glm::quat q) { t.SetLocalRotation(q); }, glm::vec3(0, 0, 8), 0.06f)
        .SetLoops(4, eng::LoopType::Yoyo)
        .SetTarget(&t)
        .SetLink([self = eng::Ref<ChestRoomButton>(this)] { return static_cast<bool>(self); })
        .SetUnscaledTime();
    return false;
}
