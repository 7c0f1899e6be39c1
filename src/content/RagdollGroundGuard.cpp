/*
 * Checks a dead unit's ragdoll bodies on each physics step and lifts the sunken ones; unit and
 * mixer are read afresh each time, so no start or stop call is needed.
 */
#include "content/RagdollGroundGuard.h"

#include <algorithm>

#include "battle/Unit.h"
#include "content/Battlefield.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/physics/Rigidbody.h"

void RagdollGroundGuard::Awake() {
    if (!groundHeight) groundHeight = &Battlefield::GroundHeight;
}

void RagdollGroundGuard::FixedUpdate() {
    const Unit* u = unit.Get();
    if (!u || u->Health() > 0) return;
    const eng::RagdollMixer* mixer = u->Mixer();
    if (!mixer || mixer->State() != 1) return;
    for (const eng::RagdollMixer::Link& link : mixer->links) {
        eng::Rigidbody* body = link.body.Get();
        if (!body || body->isKinematic || body->IsSleeping()) continue;
        const glm::vec3 p = body->GetTransform().GetPosition();
        const float surface = groundHeight(p.x, p.z);
        // With the surface at 2.0 and the default settings, a centre at 1.95 is left alone and one
        // at 1.85 is moved to 2.05.
        if (p.y >= surface - tolerance) continue;
        body->SetPosition({p.x, surface + lift, p.z});
        // Only downward speed is removed; upward and sideways motion carry on.
        body->velocity.y = std::max(body->velocity.y, 0.0f);
        ++_corrections;
    }
}
