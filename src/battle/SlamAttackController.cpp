/*
 * At its strike, collects the units in a sphere around a point ahead of the slammer, hits them one
 * by one through their HitController and throws up those whose hit was accepted. The base class
 * decides when Strike runs and supplies both the sphere query and the mask.
 */
#include "battle/SlamAttackController.h"

#include "battle/HitController.h"
#include "battle/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/UnitConfig.h"

float SlamAttackController::Radius() const {
    const Unit* u = unit.Get();
    return u && u->Config() && u->Config()->slamRadius > 0 ? u->Config()->slamRadius : radius;
}

float SlamAttackController::Lift() const {
    const Unit* u = unit.Get();
    return u && u->Config() && u->Config()->slamLift > 0 ? u->Config()->slamLift : lift;
}

glm::vec3 SlamAttackController::ImpactPoint(const glm::vec3& feet, const glm::vec3& dir) const {
    // A little above the ground, so the sphere takes in the legs of those standing there.
    return feet + dir * forward + glm::vec3(0, 0.4f, 0);
}

void SlamAttackController::Strike(const glm::vec3& dir, Unit*) {
    Unit* u = unit.Get();
    eng::Rigidbody* body = u ? u->Rb() : nullptr;
    if (!body) return;
    static std::vector<Reached> reached; // kept for its capacity; main thread only
    UnitsInSphere(ImpactPoint(body->GetPosition(), dir), Radius(), WeaponMask(), reached);
    const glm::vec3 up(0, Lift(), 0);
    for (const Reached& r : reached) {
        // A refused hit skips the throw as well.
        if (!r.hit->GetHit(*u, *r.body)) continue;
        Unit* struck = r.hit->GetUnit();
        // Health is read after the hit, because a unit killed by it has a kinematic main body by
        // now and only its ragdoll parts can be thrown.
        if (struck && struck->Health() > 0) {
            // Scaling by mass makes the speed gained independent of weight: lift 5 on mass 20 is
            // an impulse of 100, still 5 units per second.
            if (eng::Rigidbody* b = struck->Rb()) b->AddForce(up * b->mass, eng::ForceMode::Impulse);
        } else {
            for (const auto& part : r.hit->hitBodyParts)
                if (eng::Rigidbody* b = part.Get()) b->AddForce(up * b->mass, eng::ForceMode::Impulse);
        }
    }
}
