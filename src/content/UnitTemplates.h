#pragma once
// The unit templates (a melee puncher and a ranged blade thrower, both built on the shared
// humanoid) and the effect and projectile templates they use, registered with the engine's
// template registry under these names.
#include <string_view>

namespace eng {
class Template;
}

struct UnitTemplates {
    static constexpr std::string_view kMelee = "MeleeUnit";
    static constexpr std::string_view kRanged = "RangedUnit";
    static constexpr std::string_view kShuriken = "Shuriken";
    static constexpr std::string_view kBlood = "Blood";
    // Placement clearance radius of both unit types.
    static constexpr float kSize = 0.55f;

    // Registers every template (again harmlessly: the identities stay).
    static void Register();
    static const eng::Template& Melee();
    static const eng::Template& Ranged();
    static const eng::Template& ShurikenTemplate();
    static const eng::Template& Blood();
};
