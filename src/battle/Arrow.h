#pragma once
// A fast straight shot (an arrow, a magic bolt): launched in a straight line at the target's
// aim point, without gravity, at `speed`. Like every projectile it counts only its first
// contact after the launch, which may hit a body part and stick into the matching bone; an
// arrow that touches nothing goes back to its pool after `maxFlightTime` seconds of game time.
#include "battle/UnitProjectile.h"

namespace eng {
class TrailRenderer;
}

class Arrow : public UnitProjectile {
public:
    // World units per second.
    float speed = 28.0f;
    float maxFlightTime = 2.5f;
    // The visible projectile (shown pointing along its local +z) and its trail, both optional.
    eng::Ref<eng::Transform> model;
    eng::Ref<eng::TrailRenderer> trail;

    void Init(Unit& unit) override;
    void StickToBone(eng::Transform& bone) override;
    // Launches straight at the target; false (it stays in the hand, armed) when the target is
    // where the arrow is.
    bool Fire(eng::Transform& target) override;

private:
    // Counts launches, so that a flight's time-out never takes back a later flight.
    int _flight = 0;
};
