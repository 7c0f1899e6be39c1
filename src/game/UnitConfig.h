#pragma once
// One unit type: its name and icon on the interface, the template copied when it is placed,
// and its fighting stats. Read-only at run time.
#include <string>

namespace eng {
class Template;
}

struct UnitConfig {
    // Identity of the type in the configuration ("melee", "ranged").
    std::string id;
    // Name shown on the unit-type button.
    std::string unitName;
    // Name of the unit's template in eng::TemplateRegistry; resolved by GetUnitTemplate.
    std::string unitTemplate;
    // Icon id of the unit-type and spectate buttons.
    std::string icon;
    // Health at placement.
    float maxHealth = 0;
    // Physical damage dealt per accepted hit.
    float attackDamage = 0;
    // Magic damage dealt per accepted hit.
    float magicDamage = 0;
    // Percentage of incoming physical damage absorbed (100 absorbs all of it).
    float armor = 0;
    // Percentage of incoming magic damage absorbed.
    float magicResistance = 0;
    // Seconds of game time waited after each attack.
    float attackCooldown = 0;
    // Horizontal distance in world units at which the approach to the target ends.
    float attackRange = 0;
    // Horizontal running speed in world units per second.
    float movementSpeed = 0;
    // Knock-back strength per unit of mass of this type's hits.
    float knockBackForce = 0;
    // Push per unit of mass applied to the struck body part of a surviving target.
    float impulseForce = 0;

    // Coins that unlock the type; 0: free from the start. Optional in the file.
    int price = 0;
    // Tuning of the attack families, optional in the file; 0 keeps the template's value.
    // Weapon swing: radius around the chest (world units) and full width of the arc (degrees).
    float swingReach = 0;
    float swingArc = 0;
    // Ground slam: radius around the impact (world units) and the upward velocity change
    // (world units per second) it gives the units it hits.
    float slamRadius = 0;
    float slamLift = 0;
    // Straight shot: launch speed (world units per second).
    float shotSpeed = 0;

    // The registered template named `unitTemplate`; null, with a logged error naming this
    // unit type, when no template of that name is registered.
    const eng::Template* GetUnitTemplate() const;
};
