#pragma once
// A weapon swing (a sword or a club): at the strike, every living enemy with a body part
// within `reach` of the swinger's chest and inside the arc of `arc` degrees centred on the
// attack's direction takes one hit. The unit type's swingReach and swingArc, when set,
// replace the template's values.
#include "battle/StrikeAttackController.h"

class SwingAttackController : public StrikeAttackController {
public:
    // Radius, in world units, of the swing around the chest.
    float reach = 2.2f;
    // Full width of the arc in degrees (360 reaches all around).
    float arc = 110.0f;
    // Height of the chest above the unit's feet.
    float chestHeight = 1.0f;

    // The values in force for the owner's type.
    float Reach() const;
    float Arc() const;
    // Whether a unit standing at `offset` from the swinger (horizontally) lies in the arc
    // of `arcDegrees` around `dir` (a zero dir, or a unit standing on the swinger, counts).
    static bool InArc(const glm::vec3& dir, const glm::vec3& offset, float arcDegrees);

protected:
    void Strike(const glm::vec3& dir, Unit* target) override;
};
