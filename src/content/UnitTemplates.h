#pragma once
// The unit templates (a melee puncher and a ranged blade thrower, both built on the shared
// humanoid) and the effect and projectile templates they use, registered with the engine's
// template registry under these names.
#include <memory>
#include <string_view>

#include "content/HumanoidLook.h"
#include "content/HumanoidRig.h"

namespace eng {
class AnimatorController;
class GameObject;
class Template;
} // namespace eng
class Unit;

struct UnitTemplates {
    static constexpr std::string_view kMelee = "MeleeUnit";
    static constexpr std::string_view kRanged = "RangedUnit";
    static constexpr std::string_view kShuriken = "Shuriken";
    static constexpr std::string_view kBlood = "Blood";
    // Placement clearance radius of both unit types.
    static constexpr float kSize = 0.55f;

    // The parts every humanoid type shares, built under `root` in `look` (scaled by its
    // bodyScale): the unit, main body, model with its three skins, ragdoll, mixer, hit
    // controller, spectate camera and sound emitter. A type's builder adds its attack
    // component and behaviour tree (see BuildMelee and BuildRanged).
    struct Humanoid {
        Unit* unit = nullptr;
        HumanoidRig rig;
        eng::GameObject* model = nullptr;
    };
    static Humanoid BuildHumanoid(eng::GameObject& root,
                                  const std::shared_ptr<const eng::AnimatorController>& controller,
                                  const HumanoidLook& look);
    // The looks of the two types: the brawler's bulk and gloves, the thrower's hood and kunai.
    static const HumanoidLook& MeleeLook();
    static const HumanoidLook& RangedLook();

    // Registers every template (again harmlessly: the identities stay).
    static void Register();
    static const eng::Template& Melee();
    static const eng::Template& Ranged();
    static const eng::Template& ShurikenTemplate();
    static const eng::Template& Blood();
};
