#pragma once
// The thrown blade: a projectile whose model spins in flight and leaves a trail.
#include "battle/UnitProjectile.h"

namespace eng {
class TrailRenderer;
}

class Shuriken : public UnitProjectile {
public:
    eng::Ref<eng::Transform> model;
    eng::Ref<eng::TrailRenderer> trail;

    void Init(Unit& unit) override;
    bool Fire(eng::Transform& target) override;
    void StickToBone(eng::Transform& bone) override;

protected:
    void OnContact(eng::Collider& other) override;
};
