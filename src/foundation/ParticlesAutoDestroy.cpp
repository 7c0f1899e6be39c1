/*
 * Checks the particle system every frame; an object without one is never destroyed here.
 */
#include "foundation/ParticlesAutoDestroy.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

void ParticlesAutoDestroy::Awake() { _ps = GetComponent<eng::ParticleSystem>(); }

void ParticlesAutoDestroy::Update() {
    if (eng::ParticleSystem* ps = _ps.Get(); ps && !ps->IsAlive()) eng::Destroy(GetGameObject());
}
