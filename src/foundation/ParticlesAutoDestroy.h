#pragma once
// Destroys its object once the object's particle system has no live particle left and
// will emit no more. The particle system is looked up once, when the object is first
// activated.
#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class ParticleSystem;
}

class ParticlesAutoDestroy : public ZelBehaviour {
public: // engine hooks
    void Awake() override;
    void Update() override;

private:
    eng::Ref<eng::ParticleSystem> _ps;
};
