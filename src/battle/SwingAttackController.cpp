/*
 * At its strike, gathers the units around the swinger's chest and hits those that also lie inside
 * the arc. UnitsInSphere does the distance test in three dimensions; InArc then looks only at
 * horizontal angles.
 */
#include "battle/SwingAttackController.h"

#include <cmath>

#include "battle/HitController.h"
#include "battle/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "game/UnitConfig.h"

float SwingAttackController::Reach() const {
    const Unit* u = unit.Get();
    return u && u->Config() && u->Config()->swingReach > 0 ? u->Config()->swingReach : reach;
}

float SwingAttackController::Arc() const {
    const Unit* u = unit.Get();
    return u && u->Config() && u->Config()->swingArc > 0 ? u->Config()->swingArc : arc;
}

bool SwingAttackController::InArc(const glm::vec3& dir, const glm::vec3& offset, float arcDegrees) {
    const glm::vec2 d(dir.x, dir.z), o(offset.x, offset.z);
    const float ol = glm::length(o), dl = glm::length(d);
    if (ol <= 1e-5f || dl <= 1e-5f || arcDegrees >= 360.0f) return true;
    // Rounding can push the cosine just past 1, where acos gives NaN and a unit dead ahead would
    // fail the comparison.
    const float cosine = glm::clamp(glm::dot(d, o) / (dl * ol), -1.0f, 1.0f);
    // Half the arc lies on each side: with 110 degrees, a unit 45 degrees off passes the limit of
    // 55 and one at 90 does not.
    return std::acos(cosine) * 57.29578f <= arcDegrees * 0.5f;
}

void SwingAttackController::Strike(const glm::vec3& dir, Unit*) {
    Unit* u = unit.Get();
    eng::Rigidbody* body = u ? u->Rb() : nullptr;
    if (!body) return;
    glm::vec3 facing = dir;
    // InArc accepts everyone for a zero direction, so the body's own forward stands in to keep the
    // swing an arc.
    if (glm::dot(facing, facing) < 1e-10f) facing = body->GetRotation() * glm::vec3(0, 0, 1);
    const glm::vec3 origin = body->GetPosition() + glm::vec3(0, chestHeight, 0);
    static std::vector<Reached> reached; // kept for its capacity; main thread only
    UnitsInSphere(origin, Reach(), WeaponMask(), reached);
    for (const Reached& r : reached)
        if (InArc(facing, r.hit->Position() - origin, Arc())) r.hit->GetHit(*u, *r.body);
}
