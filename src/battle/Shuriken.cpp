/*
 * Adds a trail and a spinning model to the base projectile. Both start only on a successful
 * launch; the spin stops at contact, the trail when the blade sticks to a bone, and Init resets
 * both for the next use.
 */
#include "battle/Shuriken.h"

#include "engine/render/TrailRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

void Shuriken::Init(Unit& unit) {
    UnitProjectile::Init(unit);
    if (eng::Transform* m = model.Get()) {
        // The endless spin must end first, or it would overwrite the zeroed angles.
        eng::TweenManager::Kill(m);
        m->SetLocalEulerAngles(glm::vec3(0.0f));
    }
    if (eng::TrailRenderer* t = trail.Get()) t->emitting = false;
}

bool Shuriken::Fire(eng::Transform& target) {
    const bool launched = UnitProjectile::Fire(target);
    if (launched) {
        if (eng::TrailRenderer* t = trail.Get()) {
            // Clearing first keeps points of an earlier flight out of the new trail.
            t->Clear();
            t->emitting = true;
        }
        // Each 0.1 s loop adds 180 degrees, five full turns a second, until the tween is killed.
        if (eng::Transform* m = model.Get())
            eng::DoLocalRotate(*m, glm::vec3(180, 0, 0), 0.1f, eng::RotateMode::FastBeyond360)
                .SetRelative()
                .SetEase(eng::EasingType::Linear)
                .SetLoops(-1, eng::LoopType::Incremental);
    }
    return launched;
}

void Shuriken::OnContact(eng::Collider& other) {
    UnitProjectile::OnContact(other);
    if (eng::Transform* m = model.Get()) eng::TweenManager::Kill(m);
}

void Shuriken::StickToBone(eng::Transform& bone) {
    UnitProjectile::StickToBone(bone);
    if (eng::TrailRenderer* t = trail.Get()) t->emitting = false;
}
