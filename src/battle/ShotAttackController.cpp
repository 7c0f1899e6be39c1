/*
 * Keeps at most one pooled arrow in hand: InitWeapon fills the slot only when it is empty, Strike
 * launches from it, and Dead empties it.
 */
#include "battle/ShotAttackController.h"

#include "battle/Arrow.h"
#include "battle/Unit.h"
#include "engine/core/GameObject.h"
#include "foundation/LayerName.h"
#include "foundation/SimplePool.h"
#include "foundation/Utils.h"
#include "game/UnitConfig.h"

void ShotAttackController::InitWeapon() {
    if (_projectile) return;
    Unit* u = unit.Get();
    if (!u || !projectileTemplate) return;
    Arrow* arrow = SimplePool::Spawn<Arrow>(projectileTemplate);
    if (!arrow) return;
    eng::Transform& t = arrow->GetTransform();
    t.SetParent(projectileContainer.Get(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalEulerAngles(glm::vec3(0.0f));
    arrow->Init(*u);
    Utils::SetLayerRecursively(t, u->Side() == UnitSide::Blue ? LayerName::BlueWeapon : LayerName::RedWeapon);
    _projectile = arrow;
}

float ShotAttackController::Speed() const {
    const Unit* u = unit.Get();
    // A shotSpeed of 0 or less counts as unset: by default that gives 28.
    return u && u->Config() && u->Config()->shotSpeed > 0 ? u->Config()->shotSpeed : speed;
}

void ShotAttackController::Dead() {
    StrikeAttackController::Dead();
    if (Arrow* arrow = _projectile.Get()) arrow->DetachWeapon();
    _projectile.Reset();
}

void ShotAttackController::Strike(const glm::vec3&, Unit* target) {
    InitWeapon();
    Arrow* arrow = _projectile.Get();
    Unit* u = unit.Get();
    // The target is checked at the strike itself, since it may have died since the attack began.
    if (!arrow || !u || !target || target->Health() <= 0 || !target->Center()) return;
    arrow->speed = Speed();
    // A refused launch leaves the arrow in the slot for the next strike.
    if (arrow->Fire(*target->Center())) _projectile.Reset();
}
