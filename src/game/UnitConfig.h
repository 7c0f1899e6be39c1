#pragma once
// One unit type: its name and icon on the interface, the template copied when it is placed,
// and its fighting stats. Read-only at run time.
#include <cstddef>
#include <string>
#include <utility>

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

    // Calls visit(name, &UnitConfig::field, fightsWith) for every field above, in order. `fightsWith` is
    // true when a different value can make a battle play differently; the battle file's
    // configuration hash covers exactly those. A new field must be listed here: the
    // static_assert below the struct fails to compile otherwise.
    template <class Visit>
    static constexpr void VisitFields(Visit&& visit) {
        visit("id", &UnitConfig::id, true);              // placements name their type by it
        visit("unitName", &UnitConfig::unitName, false); // shown on the button only
        visit("unitTemplate", &UnitConfig::unitTemplate, true);
        visit("icon", &UnitConfig::icon, false); // shown on the buttons only
        visit("maxHealth", &UnitConfig::maxHealth, true);
        visit("attackDamage", &UnitConfig::attackDamage, true);
        visit("magicDamage", &UnitConfig::magicDamage, true);
        visit("armor", &UnitConfig::armor, true);
        visit("magicResistance", &UnitConfig::magicResistance, true);
        visit("attackCooldown", &UnitConfig::attackCooldown, true);
        visit("attackRange", &UnitConfig::attackRange, true);
        visit("movementSpeed", &UnitConfig::movementSpeed, true);
        visit("knockBackForce", &UnitConfig::knockBackForce, true);
        visit("impulseForce", &UnitConfig::impulseForce, true);
        // The price only decides whether the player may place the type; a recorded battle
        // places its fighters whatever is unlocked, so it fights the same at any price.
        visit("price", &UnitConfig::price, false);
        visit("swingReach", &UnitConfig::swingReach, true);
        visit("swingArc", &UnitConfig::swingArc, true);
        visit("slamRadius", &UnitConfig::slamRadius, true);
        visit("slamLift", &UnitConfig::slamLift, true);
        visit("shotSpeed", &UnitConfig::shotSpeed, true);
    }
};

namespace unit_config_detail {
// Converts to any field type: counts the initialisers an aggregate accepts.
struct AnyField {
    template <class T>
    operator T() const;
};
template <class T, size_t... I>
constexpr bool AcceptsInitialisers(std::index_sequence<I...>) {
    return requires { T{(static_cast<void>(I), AnyField{})...}; };
}
// The number of fields of the aggregate T (its fields are none of them aggregates).
template <class T, size_t N = 0>
constexpr size_t FieldCount() {
    if constexpr (AcceptsInitialisers<T>(std::make_index_sequence<N + 1>{}))
        return FieldCount<T, N + 1>();
    else
        return N;
}
constexpr size_t VisitedFieldCount() {
    size_t n = 0;
    UnitConfig::VisitFields([&n](const char*, auto, bool) { ++n; });
    return n;
}
} // namespace unit_config_detail

static_assert(unit_config_detail::FieldCount<UnitConfig>() == unit_config_detail::VisitedFieldCount(),
              "a UnitConfig field is missing from UnitConfig::VisitFields");
