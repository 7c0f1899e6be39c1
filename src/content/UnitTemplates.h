#pragma once
// The unit templates, all built on the shared humanoid, and the effect and projectile
// templates they use, registered with the engine's template registry under these names.
//
//   MeleeUnit   punches (LuffyAttackController)        RangedUnit  throws blades (Naruto...)
//   ClubUnit    swings a club (SwingAttackController)  SwordUnit   swings a sword, helmet on
//   ShieldUnit  punches behind a shield, helmet on     ArcherUnit  shoots arrows (ShotAttack...)
//   MageUnit    shoots magic bolts, pointed hat        GiantUnit   slams the ground, 1.6x build
//
// A unit type of assets/config/units.json names one of them; several types may share one.
#include <memory>
#include <string_view>
#include <vector>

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
    static constexpr std::string_view kClub = "ClubUnit";
    static constexpr std::string_view kSword = "SwordUnit";
    static constexpr std::string_view kShield = "ShieldUnit";
    static constexpr std::string_view kArcher = "ArcherUnit";
    static constexpr std::string_view kMage = "MageUnit";
    static constexpr std::string_view kGiant = "GiantUnit";
    static constexpr std::string_view kShuriken = "Shuriken";
    static constexpr std::string_view kArrow = "Arrow";
    static constexpr std::string_view kMagicBolt = "MagicBolt";
    static constexpr std::string_view kBlood = "Blood";
    static constexpr std::string_view kHitPuff = "HitPuff";
    // Placement clearance radius of a unit of the common build (times the body scale).
    static constexpr float kSize = 0.55f;
    // The giant's build: every length of the humanoid times this.
    static constexpr float kGiantScale = 1.6f;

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
    // The look of the template of that name (the brawler's for a name it does not know).
    static const HumanoidLook& LookOf(std::string_view unitTemplate);

    // Registers every template (again harmlessly: the identities stay).
    static void Register();
    static const eng::Template& Melee();
    static const eng::Template& Ranged();
    // Every unit template, in the order above.
    static const std::vector<const eng::Template*>& Units();
    static const eng::Template& ShurikenTemplate();
    static const eng::Template& ArrowTemplate();
    static const eng::Template& MagicBoltTemplate();
    static const eng::Template& Blood();
    // The small flash a hit that does not kill leaves at the contact (tinted per attacker).
    static const eng::Template& HitPuff();
};
