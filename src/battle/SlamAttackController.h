#pragma once
// A ground slam (the giant's): at the strike, every living enemy with a body part within
// `radius` of the impact point, `forward` world units ahead of the slammer's feet, takes one
// hit, and an accepted hit also throws the struck unit up: its main body (or, when the hit
// killed it, every ragdoll body) gains `lift` world units per second of upward velocity on
// top of the hit's knock-back. The unit type's slamRadius and slamLift, when set, replace
// the template's values.
#include "battle/StrikeAttackController.h"

class SlamAttackController : public StrikeAttackController {
public:
    float radius = 2.6f;
    float lift = 5.0f;
    // Distance of the impact ahead of the feet.
    float forward = 0.8f;

    float Radius() const;
    float Lift() const;
    // Where the slam lands for a slammer at `feet` attacking along `dir`.
    glm::vec3 ImpactPoint(const glm::vec3& feet, const glm::vec3& dir) const;

protected:
    void Strike(const glm::vec3& dir, Unit* target) override;
};
