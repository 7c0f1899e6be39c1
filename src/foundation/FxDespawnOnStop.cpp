/*
 * Asks the object's particle system to report its stop, then hands the whole object to SimplePool,
 * which queues it or destroys it if no pool made it.
 */
#include "foundation/FxDespawnOnStop.h"

#include "engine/render/ParticleSystem.h"
#include "foundation/SimplePool.h"

void FxDespawnOnStop::Awake() { RequestStopCallback(); }

void FxDespawnOnStop::Start() { RequestStopCallback(); }

void FxDespawnOnStop::RequestStopCallback() {
    if (auto* ps = GetComponent<eng::ParticleSystem>())
        ps->main.stopAction = eng::ParticleSystemStopAction::Callback;
}

void FxDespawnOnStop::OnParticleSystemStopped() { SimplePool::Despawn(&GetGameObject()); }
