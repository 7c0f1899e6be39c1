/*
 * Assembles the unit, projectile and effect templates in code and registers them by name in the
 * TemplateRegistry. A unit builder hands an animator controller and a look to BuildHumanoidUnit,
 * which puts together the body, the model with its three skins, the ragdoll, the hit handling and
 * the spectate camera. The builder then uses the returned rig and model to add weapons or a
 * projectile holder, adds the attack controller, and calls BuildTree last, because the tree's
 * attack task needs that controller. Looks, templates and common meshes are function-local
 * statics, made on first use and shared from then on, so their addresses can be kept for the rest
 * of the run.
 */
#include "content/UnitTemplates.h"

#include <array>
#include <memory>

#include "battle/Arrow.h"
#include "battle/HitController.h"
#include "battle/LuffyAttackController.h"
#include "battle/ModelSkin.h"
#include "battle/NarutoAttackController.h"
#include "battle/ShotAttackController.h"
#include "battle/Shuriken.h"
#include "battle/SlamAttackController.h"
#include "battle/SwingAttackController.h"
#include "battle/Unit.h"
#include "battle/UnitTasks.h"
#include "battle/UnitTemplateData.h"
#include "battle/UnitWeapon.h"
#include "camera/UnitSpectateController.h"
#include "content/HumanoidClips.h"
#include "content/HumanoidLook.h"
#include "content/HumanoidRig.h"
#include "content/PhysicsLayers.h"
#include "content/RagdollGroundGuard.h"
#include "engine/ai/BehaviorTree.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/FxDespawnOnStop.h"
#include "ui/Sfx3D.h"

using B = HumanoidBone;

namespace {
// ---- looks ----
constexpr glm::vec4 kSteel{0.80f, 0.84f, 0.90f, 1};
constexpr glm::vec4 kLeather{0.42f, 0.27f, 0.16f, 1};

// The brawler: a bulkier chest and shoulders, big team-coloured boxing gloves, the headband.
HumanoidLook BuildMeleeLook() {
    HumanoidLook look = HumanoidLook::Base();
    look.With(
        {"Chest", B::Chest, PartTone::Team, {}, {{LookShape::Box, {0.54f, 0.32f, 0.3f}, {0, 0.1f, 0}}}});
    // Arms hang along the bone's local -y, hence the negative centre. Centre and height equal
    // those of the upper arm's ragdoll capsule in Bodies(), and the radius is 0.01 larger (0.085
    // against 0.075), so the sleeve covers the physical arm closely.
    look.With({"UpperArm.L",
               B::UpperArmL,
               PartTone::Team,
               {},
               {{LookShape::Capsule, {0.085f, 0.32f, 0}, {0, -0.13f, 0}}}});
    look.With({"UpperArm.R",
               B::UpperArmR,
               PartTone::Team,
               {},
               {{LookShape::Capsule, {0.085f, 0.32f, 0}, {0, -0.13f, 0}}}});
    // Only the picture of the glove is made here. What strikes is the separate sphere from
    // MakeFist, radius 0.13, under the same hand bone. The stretched ball reaches about 0.149 in y
    // and 0.155 in z, so the visible glove is slightly larger than the part that hits.
    for (auto [name, bone] : {std::pair{"Fist.L", B::HandL}, std::pair{"Fist.R", B::HandR}}) {
        // A boxing glove: a big ball, a little longer than wide.
        look.With({name,
                   bone,
                   PartTone::Team,
                   {},
                   {{LookShape::Sphere, {0.135f, 0, 0}, {0, -0.07f, 0.02f}, {}, {1, 1.1f, 1.15f}}}});
    }
    return look;
}

// The thrower: a pointed hood in the dark team colour instead of the headband, a scarf, and a
// kunai in the left hand (the right one throws).
HumanoidLook BuildRangedLook() {
    HumanoidLook look = HumanoidLook::Base();
    look.Without("Headband");
    // The cone points along local +y until it is turned. Its -35 degrees about x swing the tip
    // towards -z, the wearer's back, which is also why the sphere is shifted that way.
    look.With({"Hood",
               B::Head,
               PartTone::TeamDark,
               {},
               {{LookShape::Sphere, {0.19f, 0, 0}, {0, 0.16f, -0.025f}, {}, {1.0f, 0.92f, 1.0f}, 8},
                {LookShape::Cone, {0.11f, 0.2f, 0}, {0, 0.31f, -0.1f}, {-35, 0, 0}}}});
    look.With({"Scarf",
               B::Chest,
               PartTone::Material,
               kLeather,
               {{LookShape::Cylinder, {0.16f, 0.08f, 0}, {0, 0.27f, 0}},
                {LookShape::Box, {0.08f, 0.22f, 0.03f}, {0.08f, 0.16f, -0.15f}, {12, 0, 8}}}});
    // The blade runs from y -0.09 to -0.39 and the grip from -0.01 to -0.11, so they overlap by
    // 0.02 and show no gap. The kunai is decoration: the thrown blade comes from the shuriken
    // template.
    look.With({"Kunai",
               B::HandL,
               PartTone::Material,
               kSteel,
               {{LookShape::Box, {0.035f, 0.3f, 0.07f}, {0, -0.24f, 0.04f}},
                {LookShape::Box, {0.045f, 0.1f, 0.045f}, {0, -0.06f, 0.04f}}}});
    return look;
}

constexpr glm::vec4 kWood{0.55f, 0.36f, 0.2f, 1};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.24f, 1};
constexpr glm::vec4 kHatGreen{0.25f, 0.55f, 0.25f, 1};
constexpr glm::vec4 kMagePurple{0.45f, 0.25f, 0.7f, 1};
constexpr glm::vec4 kBeard{0.93f, 0.93f, 0.9f, 1};

using Shape = LookShape;

// A steel helmet: a dome over the head with a brim.
LookPart Helmet() {
    // Returned by value, so the sword and the shield looks each own a copy. The flattened dome
    // tops out at 0.17 + 0.19 * 0.8 = 0.322 above the head bone; the guard's crest starts at 0.27
    // and so sinks into it. Raising or lowering the dome means moving the crest too.
    return {"Helmet",
            B::Head,
            PartTone::Material,
            kSteel,
            {{Shape::Sphere, {0.19f, 0, 0}, {0, 0.17f, -0.01f}, {}, {1, 0.8f, 1.05f}},
             {Shape::Cylinder, {0.2f, 0.04f, 0}, {0, 0.14f, -0.01f}}}};
}

// The clubber: a big wooden club in the right hand, a leather strap across the chest.
HumanoidLook BuildClubLook() {
    HumanoidLook look = HumanoidLook::Base();
    // A quarter turn about x lays both shapes along local +z, the direction in which hand-held
    // weapons point. The handle covers z 0 to 0.32 and the head, centred at 0.5, overlaps its end.
    look.With({"Club",
               B::HandR,
               PartTone::Material,
               kWood,
               {{Shape::Cylinder, {0.035f, 0.32f, 0}, {0, -0.05f, 0.16f}, {90, 0, 0}},
                {Shape::Capsule, {0.1f, 0.42f, 0}, {0, -0.05f, 0.5f}, {90, 0, 0}}}});
    look.With({"Strap",
               B::Chest,
               PartTone::Material,
               kLeather,
               {{Shape::Box, {0.08f, 0.48f, 0.3f}, {0, 0.12f, 0}, {0, 0, 40}}}});
    return look;
}

// The swordsman: a long sword in the right hand and a steel helmet.
HumanoidLook BuildSwordLook() {
    HumanoidLook look = HumanoidLook::Base();
    look.Without("Headband");
    look.With(Helmet());
    // The blade spans z 0.09 to 0.91 and the cross guard 0.06 to 0.10, closing the joint between
    // the blade and the hilt, which ends at 0.08. These lengths are only visual; the distance of
    // the hit is the reach passed in BuildSword.
    look.With({"Sword",
               B::HandR,
               PartTone::Material,
               kSteel,
               {{Shape::Box, {0.05f, 0.025f, 0.82f}, {0, -0.05f, 0.5f}},
                {Shape::Box, {0.24f, 0.04f, 0.04f}, {0, -0.05f, 0.08f}}}});
    // A part has one tone and one colour, so the leather hilt has to be a part of its own beside
    // the steel sword.
    look.With({"Hilt",
               B::HandR,
               PartTone::Material,
               kLeather,
               {{Shape::Box, {0.04f, 0.04f, 0.16f}, {0, -0.05f, 0.0f}}}});
    return look;
}

// The shield guard: a big round shield in the team colour on the left forearm, a crested
// helmet.
HumanoidLook BuildShieldLook() {
    HumanoidLook look = HumanoidLook::Base();
    look.Without("Headband");
    look.With(Helmet());
    look.With(
        {"Crest", B::Head, PartTone::Team, {}, {{Shape::Box, {0.04f, 0.12f, 0.3f}, {0, 0.33f, -0.02f}}}});
    // The quarter turn about z points the disc's axis along x, so its flat face looks out sideways
    // from the left forearm instead of up along it.
    look.With({"Shield",
               B::LowerArmL,
               PartTone::Team,
               {},
               {{Shape::Cylinder, {0.32f, 0.05f, 0}, {-0.1f, -0.16f, 0.04f}, {0, 0, 90}, {}, 12}}});
    // The disc's outer face lies at x -0.125. The boss is centred at -0.14 with radius 0.08, so it
    // is half sunk and sticks out to -0.22.
    look.With({"Shield Boss",
               B::LowerArmL,
               PartTone::Material,
               kSteel,
               {{Shape::Sphere, {0.08f, 0, 0}, {-0.14f, -0.16f, 0.04f}, {}, {1, 1, 1}, 6}}});
    return look;
}

// The archer: a bow in the left hand, a quiver on the back and a feathered hat.
HumanoidLook BuildArcherLook() {
    HumanoidLook look = HumanoidLook::Base();
    look.Without("Headband");
    look.With({"Hat",
               B::Head,
               PartTone::Material,
               kHatGreen,
               {{Shape::Cone, {0.2f, 0.22f, 0}, {0, 0.27f, -0.02f}, {-20, 0, 0}, {1, 1, 1.3f}},
                {Shape::Cylinder, {0.23f, 0.03f, 0}, {0, 0.2f, 0}}}});
    look.With({"Feather",
               B::Head,
               PartTone::Material,
               kGold,
               {{Shape::Box, {0.02f, 0.26f, 0.05f}, {0.14f, 0.32f, -0.08f}, {-30, 0, -20}}}});
    // The two limbs are mirror images. Each is 0.5 long and tilted by 25 degrees, so its outer end
    // drops about 0.25 * sin 25 = 0.11 below its own centre, and both tips curve to the same side.
    // The short middle box hides the joint at the hand.
    look.With({"Bow",
               B::HandL,
               PartTone::Material,
               kWood,
               {{Shape::Box, {0.04f, 0.05f, 0.5f}, {0, -0.1f, 0.26f}, {25, 0, 0}},
                {Shape::Box, {0.04f, 0.05f, 0.5f}, {0, -0.1f, -0.26f}, {-25, 0, 0}},
                {Shape::Box, {0.05f, 0.06f, 0.14f}, {0, -0.05f, 0}}}});
    look.With({"Quiver",
               B::Chest,
               PartTone::Material,
               kLeather,
               {{Shape::Cylinder, {0.08f, 0.5f, 0}, {0.1f, 0.15f, -0.2f}, {0, 0, -20}}}});
    return look;
}

// The mage: a tall pointed hat with a wide brim and a white beard.
HumanoidLook BuildMageLook() {
    HumanoidLook look = HumanoidLook::Base();
    look.Without("Headband");
    look.With({"Wizard Hat",
               B::Head,
               PartTone::Material,
               kMagePurple,
               {{Shape::Cone, {0.17f, 0.5f, 0}, {0, 0.45f, -0.04f}, {-12, 0, 0}},
                {Shape::Cylinder, {0.32f, 0.03f, 0}, {0, 0.22f, 0}}}});
    // Turned by 180 degrees, so the cone's point hangs down from the chin.
    look.With({"Beard",
               B::Head,
               PartTone::Material,
               kBeard,
               {{Shape::Cone, {0.12f, 0.26f, 0}, {0, -0.02f, 0.12f}, {180, 0, 0}}}});
    return look;
}

// The giant: the whole body 1.6 times bigger, a bulky bare-armed chest and huge fists.
HumanoidLook BuildGiantLook() {
    HumanoidLook look = HumanoidLook::Base();
    // The part sizes below are written unscaled: the Model transform applies this factor to them.
    // The physics bodies are outside that transform and are scaled by hand in BuildHumanoidUnit.
    look.bodyScale = UnitTemplates::kGiantScale;
    look.Without("Headband");
    look.With({"Chest", B::Chest, PartTone::Team, {}, {{Shape::Box, {0.6f, 0.36f, 0.34f}, {0, 0.1f, 0}}}});
    look.With({"UpperArm.L",
               B::UpperArmL,
               PartTone::Skin,
               {},
               {{Shape::Capsule, {0.1f, 0.34f, 0}, {0, -0.13f, 0}}}});
    look.With({"UpperArm.R",
               B::UpperArmR,
               PartTone::Skin,
               {},
               {{Shape::Capsule, {0.1f, 0.34f, 0}, {0, -0.13f, 0}}}});
    // These fists are looks only. The giant gets no UnitWeapon, because its hit comes from
    // SlamAttackController.
    for (auto [name, bone] : {std::pair{"Fist.L", B::HandL}, std::pair{"Fist.R", B::HandR}})
        look.With({name, bone, PartTone::Skin, {}, {{Shape::Sphere, {0.13f, 0, 0}, {0, -0.07f, 0}}}});
    look.With({"Belt",
               B::Hips,
               PartTone::Material,
               kLeather,
               {{Shape::Box, {0.38f, 0.08f, 0.26f}, {0, 0.08f, 0}}}});
    return look;
}

// ---- ragdoll ----
struct BodySpec {
    // Also names the ragdoll object, gives the pose it starts in and is the index under which
    // child bodies find it.
    B bone;
    B parentBone; // Count for the root body
    // For a unit of scale 1. The eleven masses add up to 60, the same as the main body's mass in
    // BuildHumanoidUnit, so a change to one should be balanced in the others.
    float mass;
    enum Shape { Box, Capsule, Sphere } shape;
    glm::vec3 size;   // box size, or (radius, height, -) for capsules, (radius) for spheres
    glm::vec3 center; // in the bone's local space
    bool hinge;       // elbows and knees
};

// Parents must come before their children: BuildHumanoidUnit walks the list once and takes the
// parent's body from the entries already made. A child listed too early would get a null parent.
// Hands and feet have no body of their own.
const std::array<BodySpec, 11>& Bodies() {
    static const std::array<BodySpec, 11> bodies{{
        {B::Hips, B::Count, 10, BodySpec::Box, {0.34f, 0.26f, 0.24f}, {0, 0.02f, 0}, false},
        {B::Chest, B::Hips, 14, BodySpec::Box, {0.44f, 0.42f, 0.26f}, {0, 0.02f, 0}, false},
        {B::Head, B::Chest, 5, BodySpec::Sphere, {0.17f, 0, 0}, {0, 0.13f, 0}, false},
        {B::UpperArmL, B::Chest, 2.5f, BodySpec::Capsule, {0.075f, 0.32f, 0}, {0, -0.13f, 0}, false},
        {B::LowerArmL, B::UpperArmL, 2, BodySpec::Capsule, {0.07f, 0.38f, 0}, {0, -0.17f, 0}, true},
        {B::UpperArmR, B::Chest, 2.5f, BodySpec::Capsule, {0.075f, 0.32f, 0}, {0, -0.13f, 0}, false},
        {B::LowerArmR, B::UpperArmR, 2, BodySpec::Capsule, {0.07f, 0.38f, 0}, {0, -0.17f, 0}, true},
        {B::UpperLegL, B::Hips, 7, BodySpec::Capsule, {0.095f, 0.48f, 0}, {0, -0.22f, 0}, false},
        {B::LowerLegL, B::UpperLegL, 4, BodySpec::Capsule, {0.08f, 0.5f, 0}, {0, -0.23f, 0}, true},
        {B::UpperLegR, B::Hips, 7, BodySpec::Capsule, {0.095f, 0.48f, 0}, {0, -0.22f, 0}, false},
        {B::LowerLegR, B::UpperLegR, 4, BodySpec::Capsule, {0.08f, 0.5f, 0}, {0, -0.23f, 0}, true},
    }};
    return bodies;
}

using BuiltUnit = UnitTemplates::Humanoid;

// Builds what all unit types have in common and returns the unit, the rig and the model object, so
// the caller can hang weapons on bones. No attack and no behaviour tree is added here. The
// controller drives the animation; the look supplies parts, colours and the body scale.
BuiltUnit BuildHumanoidUnit(eng::GameObject& root,
                            const std::shared_ptr<const eng::AnimatorController>& controller,
                            const HumanoidLook& look) {
    eng::Transform& rootT = root.GetTransform();
    // A scale of zero or less counts as 1, so neither sizes nor masses can collapse to nothing or
    // turn negative.
    const float scale = look.bodyScale > 0 ? look.bodyScale : 1.0f;
    // RegisterUnit computes the same product for UnitTemplateData. The two must stay equal, or the
    // size known from the template differs from that of the built unit.
    Unit& unit = root.AddComponent<Unit>([&](Unit& u) { u.size = UnitTemplates::kSize * scale; });

    // The main body: a capsule that stands upright and is turned by the AI; it weighs with
    // the build like the ragdoll, so a giant's hits shove harder and it is shoved less.
    eng::Rigidbody& rb = root.AddComponent<eng::Rigidbody>([&](eng::Rigidbody& b) {
        // Mass follows volume, the cube of the scale: at the giant's 1.6 it is 60 * 4.096, about
        // 246.
        b.mass = 60 * scale * scale * scale;
        // Contacts can push the body but cannot tip it over; turning is left to code that sets the
        // rotation.
        b.constraints = eng::RigidbodyConstraints::FreezeRotation;
        b.angularDrag = 0;
    });
    root.AddComponent<eng::CapsuleCollider>([&](eng::CapsuleCollider& c) {
        // The root's origin is at the soles: a height of 1.8 around a centre of 0.9 spans y 0 to
        // 1.8, and for the giant 0 to 2.88. Centre and height have to be scaled together, or the
        // capsule would sink into the ground or float above it.
        c.radius = 0.32f * scale;
        c.height = 1.8f * scale;
        c.center = glm::vec3(0, 0.9f, 0) * scale;
        c.friction = 0.2f;
    });
    unit.rb = &rb;

    // The animated model.
    eng::GameObject& model = eng::GameObject::Create("Model", &rootT);
    // Only the model carries the scale. The root stays at 1, so whatever hangs directly under it
    // (main collider, ragdoll, camera) does not inherit the factor.
    if (scale != 1.0f) model.GetTransform().SetLocalScale(glm::vec3(scale));
    HumanoidRig rig = BuildHumanoidRig(model.GetTransform());
    std::vector<eng::Ref<eng::MeshRenderer>> renderers;
    // The renderers are pushed in the order of look.parts. The skins below pair the two lists by
    // index, so no part may be skipped here.
    for (const LookPart& p : look.parts) {
        eng::GameObject& part = eng::GameObject::Create(p.name, rig[p.bone]);
        renderers.emplace_back(&part.AddComponent<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
            r.mesh = HumanoidLook::MeshOf(p);
            r.material = HumanoidLook::BodyMaterial();
            r.SetEnabled(false); // shown by the active skin
        }));
    }
    // The order is tied to LookSkin: index s is cast to that enum for colour and material, and the
    // fixed slots 0, 1 and 2 become the blue, red and dead model below.
    const char* skinNames[3] = {"Blue Model", "Red Model", "Dead Model"};
    eng::Ref<eng::GameObject> skins[3];
    for (int s = 0; s < 3; ++s) {
        eng::GameObject& skinObject = eng::GameObject::Create(skinNames[s], &rootT);
        // Switched off before ModelSkin is added, so a new unit does not begin with a skin already
        // showing.
        skinObject.SetActive(false);
        skinObject.AddComponent<ModelSkin>([&](ModelSkin& skin) {
            // There is one set of meshes, not three. Each skin lists the same renderers with its
            // own colour and material, so changing sides or dying recolours the model in place.
            for (size_t i = 0; i < renderers.size(); ++i)
                skin.parts.push_back({renderers[i],
                                      HumanoidLook::ColorOf(look.parts[i], static_cast<LookSkin>(s)),
                                      HumanoidLook::MaterialOf(static_cast<LookSkin>(s))});
        });
        skins[s] = &skinObject;
    }
    unit.blueModel = skins[0];
    unit.redModel = skins[1];
    unit.deadModel = skins[2];
    unit.animator =
        &model.AddComponent<eng::Animator>([&](eng::Animator& a) { a.SetController(controller); });

    // The aim point of thrown blades.
    eng::GameObject& center = eng::GameObject::Create("Center", rig[B::Chest]);
    // A child of the chest bone, so the point moves with the animation instead of staying at a
    // fixed height above the root.
    unit.center = &center.GetTransform();

    // Ragdoll bodies, placed at their bones in the rest pose, kinematic while the unit lives.
    eng::GameObject& ragdoll = eng::GameObject::Create("Ragdoll", &rootT);
    unit.ragdollContainer = &ragdoll.GetTransform();
    // Starts out filled with nulls and is completed by the loop below, one slot per bone that has
    // a body.
    std::array<eng::Rigidbody*, kHumanoidBoneCount> bodyOf{};
    auto& mixer = root.AddComponent<eng::RagdollMixer>();
    root.AddComponent<RagdollGroundGuard>([&](RagdollGroundGuard& g) { g.unit = &unit; });
    // One warp object is shared by all of this unit's renderers and its HitController, so a single
    // change deforms the whole figure together. It is made per call, which keeps one unit's squash
    // off the others.
    auto squash = std::make_shared<eng::DisplayWarp>();
    for (const eng::Ref<eng::MeshRenderer>& r : renderers) r->warp = squash;
    auto& hit = root.AddComponent<HitController>([&](HitController& h) {
        h.unit = &unit;
        h.squashWarp = squash;
        h.bloodFxTemplate = &UnitTemplates::Blood();
        h.hitFxTemplate = &UnitTemplates::HitPuff();
        // The team colours lifted well towards white, so a puff reads on either team's clothes.
        for (int s = 0; s < 2; ++s) {
            // ColorOf wants a part, so an empty one with the team tone serves just to ask for the
            // team's colour; it is never drawn.
            const LookPart teamPart{"", B::Chest, PartTone::Team, {}, {}};
            // The mix keeps 55% of the colour and adds 45% white: a channel of 0.2 becomes 0.11 +
            // 0.45 = 0.56, while one already at 1 stays at 1.
            h.hitFxColors[s] =
                glm::mix(HumanoidLook::ColorOf(teamPart, static_cast<LookSkin>(s)), glm::vec4(1.0f), 0.45f);
        }
    });
    // Each pass makes one body: pose, rigidbody, collider, a joint to its parent, then its entries
    // in the mixer and the hit controller. The objects are siblings under "Ragdoll"; only the
    // joints express the skeleton's hierarchy.
    for (const BodySpec& spec : Bodies()) {
        eng::Transform* bone = rig[spec.bone];
        eng::GameObject& bodyObject =
            eng::GameObject::Create(std::string(HumanoidRig::Info(spec.bone).name), &ragdoll.GetTransform());
        // The world pose is copied from the bone, which already includes the model's scale. With
        // the same origin and rotation, centres given in the bone's space also fit the body, once
        // multiplied by the scale.
        bodyObject.GetTransform().SetPositionAndRotation(bone->GetPosition(), bone->GetRotation());
        eng::Rigidbody& body = bodyObject.AddComponent<eng::Rigidbody>([&](eng::Rigidbody& b) {
            // The same cube law as for the main body, so the ragdoll still weighs as much as the
            // standing unit and the ratios between limbs hold at any scale.
            b.mass = spec.mass * scale * scale * scale;
            b.isKinematic = true;
            b.drag = 0.05f;
            b.angularDrag = 0.4f;
        });
        switch (spec.shape) {
            case BodySpec::Box:
                bodyObject.AddComponent<eng::BoxCollider>([&](eng::BoxCollider& c) {
                    c.size = spec.size * scale;
                    c.center = spec.center * scale;
                });
                break;
            case BodySpec::Capsule:
                bodyObject.AddComponent<eng::CapsuleCollider>([&](eng::CapsuleCollider& c) {
                    c.radius = spec.size.x * scale;
                    // For capsules, size.x is the radius and size.y the height. A giant's thigh
                    // gets radius 0.095 * 1.6 = 0.152 and height 0.768.
                    c.height = spec.size.y * scale;
                    c.center = spec.center * scale;
                });
                break;
            case BodySpec::Sphere:
                bodyObject.AddComponent<eng::SphereCollider>([&](eng::SphereCollider& c) {
                    c.radius = spec.size.x * scale;
                    c.center = spec.center * scale;
                });
                break;
        }
        // Stored before the joint is made and before the next pass, so that later children find
        // this body as their parent.
        bodyOf[static_cast<int>(spec.bone)] = &body;
        // The hips have Count as their parent and get no joint: they are the free root to which
        // all other bodies are connected, directly or through others.
        if (spec.parentBone != B::Count) {
            eng::Rigidbody* parent = bodyOf[static_cast<int>(spec.parentBone)];
            if (spec.hinge) {
                const bool knee = spec.bone == B::LowerLegL || spec.bone == B::LowerLegR;
                bodyObject.AddComponent<eng::HingeJoint>([&](eng::HingeJoint& j) {
                    j.connectedBody = parent;
                    j.axis = {1, 0, 0};
                    j.useLimits = true;
                    // Knees and elbows turn about the same local x axis but fold in opposite
                    // directions, so one range is positive and the other negative. Zero is an end
                    // of both ranges, so neither joint bends backwards past it.
                    j.limits = knee ? eng::JointLimits{0, 130} : eng::JointLimits{-140, 0};
                });
            } else {
                const bool shoulder = spec.bone == B::UpperArmL || spec.bone == B::UpperArmR;
                const bool hip = spec.bone == B::UpperLegL || spec.bone == B::UpperLegR;
                bodyObject.AddComponent<eng::CharacterJoint>([&](eng::CharacterJoint& j) {
                    j.connectedBody = parent;
                    // The twist axis runs along the limb: down (-y) for arms and legs, up (+y) for
                    // chest and head. The condition reads as (shoulder || hip) ? -1 : 1, since ||
                    // binds tighter than ?:.
                    j.axis = {0, shoulder || hip ? -1.0f : 1.0f, 0};
                    j.swingAxis = {1, 0, 0};
                    j.lowTwistLimit = shoulder ? -45.0f : -20.0f;
                    j.highTwistLimit = shoulder ? 45.0f : 20.0f;
                    // The choices are made in the order shoulder, hip, everything else: 80 and 60
                    // degrees for shoulders, 70 and 30 for hips, 30 and 25 for waist and neck. The
                    // arms swing most freely and the trunk stays fairly stiff.
                    j.swing1Limit = shoulder ? 80.0f : hip ? 70.0f : 30.0f;
                    j.swing2Limit = shoulder ? 60.0f : hip ? 30.0f : 25.0f;
                });
            }
        }
        // Pairs the body with the bone it stands for. The links and hitBodyParts are filled in the
        // order of Bodies(), so equal indices in the two lists mean the same body part, with the
        // hips first.
        mixer.links.push_back({&body, bone});
        hit.hitBodyParts.emplace_back(&body);
    }
    unit.mixer = &mixer;

    // Positional sound of hits, moved onto the struck body part.
    eng::GameObject& sound = eng::GameObject::Create("Sfx", &rootT);
    hit.sfx3D = &sound.AddComponent<Sfx3D>();

    // The orbit camera and the marker, active only while spectated.
    eng::GameObject& spectate = eng::GameObject::Create("Spectate", &rootT);
    // Inactive before the camera is added, so a newly spawned unit does not claim the view with
    // its priority of 20. Camera, marker and controller all live on or under this object, and one
    // switch turns them all on or off.
    spectate.SetActive(false);
    auto& orbit = spectate.AddComponent<eng::VirtualCamera>([&](eng::VirtualCamera& v) {
        v.priority = 20;
        v.follow = &rootT;
        v.body = eng::VirtualCameraBody::FreeLook;
        v.fieldOfView = 55;
        // Kept out of the fighters and corpses around the spectated one.
        v.collision.enabled = true;
        // Layers are numbers and the mask is made of bits, so each layer n becomes 1 << n (layer 3
        // would be 8) before the bits are joined. Passing the plain layer numbers would select the
        // wrong layers.
        v.collision.layers =
            (1u << PhysicsLayers::BlueUnit) | (1u << PhysicsLayers::RedUnit) | (1u << PhysicsLayers::Dead);
    });
    eng::GameObject& marker = eng::GameObject::Create("Indicator", &spectate.GetTransform());
    marker.AddComponent<eng::MeshRenderer>([](eng::MeshRenderer& r) {
        // Mesh and material are made by the first unit built and shared by all later ones, so
        // changing either at run time would change every marker.
        static auto mesh = [] {
            eng::MeshBuilder b;
            // The half turn about x points the cone's tip down at the unit.
            b.AddCone(
                0.16f, 0.3f,
                eng::MeshBuilder::Pose({0, 2.25f, 0}, glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0))),
                8);
            return b.Build("Indicator");
        }();
        static auto material = [] {
            auto m = std::make_shared<eng::Material>("Indicator", glm::vec4(1.0f, 0.85f, 0.2f, 1));
            m->lit = false;
            m->castShadows = false;
            return m;
        }();
        r.mesh = mesh;
        r.material = material;
        r.castShadows = false;
    });
    unit.unitSpectateController =
        &spectate.AddComponent<UnitSpectateController>([&](UnitSpectateController& s) {
            s.freeLookCam = &orbit;
            s.indicator = &marker.GetTransform();
        });
    return {&unit, rig, &model};
}

// repeat { find closest enemy → go to it → attack → wait for the cooldown }
template <class AttackTask, class Controller>
void BuildTree(Unit& unit, Controller& controller, eng::Ref<Controller> AttackTask::*field) {
    // The tree does not run when the object is enabled. It waits to be started by whoever holds
    // unit.behaviorTree, so a unit can stand on the field before the fight begins.
    eng::BehaviorTree& tree = unit.GetGameObject().AddComponent<eng::BehaviorTree>(
        [&](eng::BehaviorTree& t) { t.startWhenEnabled = false; });
    SharedUnit self = tree.GetVariable<eng::Ref<Unit>>("Unit");
    self.SetValue(eng::Ref<Unit>(&unit));
    // One variable is handed to three tasks: the search stores the enemy it finds, and the walk
    // and the attack read it. Giving a task a variable of its own would cut it off from the
    // search.
    SharedUnit target = tree.GetVariable<eng::Ref<Unit>>("Target");
    // The sequence runs its children in the order they are added and breaks off at the first
    // failure; the repeater then begins again with the search. The order of the Add calls is
    // therefore the unit's behaviour.
    auto repeat = std::make_unique<eng::Repeater>();
    auto& seq = repeat->Add<eng::Sequence>();
    auto& find = seq.Add<GetClosetEnemy>();
    find.unit = self;
    find.target = target;
    auto& go = seq.Add<GoToEnemy>();
    go.unit = self;
    go.target = target;
    auto& attack = seq.Add<AttackTask>();
    attack.unit = self;
    attack.target = target;
    // Each attack task names its controller field differently, so the caller passes a pointer to
    // the member to be filled in.
    attack.*field = &controller;
    auto& wait = seq.Add<WaitForAttackCooldown>();
    wait.unit = self;
    // Moving the pointer hands over ownership only. The nodes stay where they are on the heap, so
    // everything wired up above remains valid.
    tree.SetRoot(std::move(repeat));
    unit.behaviorTree = &tree;
}

// Makes an invisible striking sphere under a hand bone, so it follows the punch animation. The
// body is kinematic: the hand moves it, and contacts do not push it away. UnitWeapon gets the
// owner, so a hit can be credited to the right unit.
eng::GameObject& MakeFist(eng::Transform& hand, Unit& unit, const char* name) {
    eng::GameObject& fist = eng::GameObject::Create(name, &hand);
    fist.GetTransform().SetLocalPosition({0, -0.05f, 0.02f});
    eng::Rigidbody& rb = fist.AddComponent<eng::Rigidbody>([](eng::Rigidbody& b) {
        b.isKinematic = true;
        b.mass = 1;
    });
    fist.AddComponent<eng::SphereCollider>([](eng::SphereCollider& c) { c.radius = 0.13f; });
    fist.AddComponent<UnitWeapon>([&](UnitWeapon& w) {
        w.attacker = &unit;
        w.rb = &rb;
    });
    return fist;
}

// Fists that punch (the brawler's and the shield guard's), the attack component and the tree.
void BuildPuncher(BuiltUnit& built) {
    eng::GameObject& root = built.unit->GetGameObject();
    Unit& unit = *built.unit;
    // The brawler's look already has parts called "Fist.L" and "Fist.R" under the same hands. The
    // weapons are therefore passed on by reference and not searched for by name.
    eng::GameObject& left = MakeFist(*built.rig[B::HandL], unit, "Fist.L");
    eng::GameObject& right = MakeFist(*built.rig[B::HandR], unit, "Fist.R");
    auto& attack = root.AddComponent<LuffyAttackController>([&](LuffyAttackController& c) {
        c.unit = &unit;
        c.leftWeapon = left.GetComponent<UnitWeapon>();
        c.rightWeapon = right.GetComponent<UnitWeapon>();
        c.attackForce = 5.0f;
    });
    BuildTree<LuffyAttack>(unit, attack, &LuffyAttack::luffyAttackController);
}

void BuildMelee(eng::GameObject& root) {
    BuiltUnit built = BuildHumanoidUnit(root, HumanoidClips::MeleeController(), UnitTemplates::MeleeLook());
    BuildPuncher(built);
}

void BuildRanged(eng::GameObject& root) {
    BuiltUnit built =
        BuildHumanoidUnit(root, HumanoidClips::ThrowerController(), UnitTemplates::RangedLook());
    Unit& unit = *built.unit;
    // The empty holder marks the spot in the throwing hand where blades are kept. It hangs on the
    // bone and so moves with the arm.
    eng::GameObject& holder = eng::GameObject::Create("Blade Holder", built.rig[B::HandR]);
    holder.GetTransform().SetLocalPosition({0, -0.08f, 0.06f});
    auto& attack = root.AddComponent<NarutoAttackController>([&](NarutoAttackController& c) {
        c.unit = &unit;
        c.shurikenTemplate = &UnitTemplates::ShurikenTemplate();
        c.shurikenContainer = &holder.GetTransform();
    });
    // The listener sits on the model, next to the Animator, while the controller it points to is
    // on the root.
    built.model->AddComponent<AssasinAnimationEventListener>(
        [&](AssasinAnimationEventListener& l) { l.attackController = &attack; });
    BuildTree<NarutoAttack>(unit, attack, &NarutoAttack::narutoAttackController);
}

// ---- the families' templates ----

void BuildSwinger(eng::GameObject& root, const HumanoidLook& look, float reach, float arc) {
    BuiltUnit built = BuildHumanoidUnit(root, HumanoidClips::SwingController(), look);
    // Held as a reference to the base class on purpose: BuildTree deduces its Controller type both
    // from this argument and from the StrikeAttack field, and the two must agree exactly. Writing
    // auto& here would not compile.
    StrikeAttackController& attack = root.AddComponent<SwingAttackController>([&](SwingAttackController& c) {
        c.unit = built.unit;
        // The wait before the hit is taken from the clip's own constant, so the blow lands when
        // the animation shows it. A retimed clip has to update that constant.
        c.windUp = HumanoidClips::kSwingStrikeTime;
        c.reach = reach;
        c.arc = arc;
        c.chestHeight = 1.0f * look.bodyScale;
    });
    BuildTree<StrikeAttack>(*built.unit, attack, &StrikeAttack::strikeAttackController);
}

void BuildClub(eng::GameObject& root) {
    // The last two arguments are reach and arc. The sword below gets 2.3 and 120 against the
    // club's 2.0 and 90, so it strikes farther and wider.
    BuildSwinger(root, UnitTemplates::LookOf(UnitTemplates::kClub), 2.0f, 90.0f);
}

void BuildSword(eng::GameObject& root) {
    BuildSwinger(root, UnitTemplates::LookOf(UnitTemplates::kSword), 2.3f, 120.0f);
}

void BuildShield(eng::GameObject& root) {
    // The guard fights exactly like the brawler, with the same clips and the same fists. Only the
    // look differs; the shield is a drawn part and gets no collider here.
    BuiltUnit built = BuildHumanoidUnit(root, HumanoidClips::MeleeController(),
                                        UnitTemplates::LookOf(UnitTemplates::kShield));
    BuildPuncher(built);
}

// The controller keeps the projectile's address, so the template passed in must outlive the units
// built from it. The callers pass the function-local static ones below.
void BuildShooter(eng::GameObject& root, const HumanoidLook& look, const eng::Template& projectile,
                  float speed) {
    BuiltUnit built = BuildHumanoidUnit(root, HumanoidClips::ShooterController(), look);
    eng::GameObject& holder = eng::GameObject::Create("Projectile Holder", built.rig[B::HandR]);
    holder.GetTransform().SetLocalPosition({0, -0.08f, 0.06f});
    StrikeAttackController& attack = root.AddComponent<ShotAttackController>([&](ShotAttackController& c) {
        c.unit = built.unit;
        // Matches the moment of release in the shooting clip, so the projectile leaves the hand
        // when the animation lets go.
        c.windUp = HumanoidClips::kShootReleaseTime;
        c.projectileTemplate = &projectile;
        c.projectileContainer = &holder.GetTransform();
        c.speed = speed;
    });
    BuildTree<StrikeAttack>(*built.unit, attack, &StrikeAttack::strikeAttackController);
}

void BuildArcher(eng::GameObject& root) {
    // Asking for the arrow template here registers it if that has not happened yet, so the archer
    // does not depend on the order in Register. The arrow flies at 30, the mage's slower bolt at
    // 18.
    BuildShooter(root, UnitTemplates::LookOf(UnitTemplates::kArcher), UnitTemplates::ArrowTemplate(), 30.0f);
}

void BuildMage(eng::GameObject& root) {
    BuildShooter(root, UnitTemplates::LookOf(UnitTemplates::kMage), UnitTemplates::MagicBoltTemplate(),
                 18.0f);
}

void BuildGiant(eng::GameObject& root) {
    const HumanoidLook& look = UnitTemplates::LookOf(UnitTemplates::kGiant);
    BuiltUnit built = BuildHumanoidUnit(root, HumanoidClips::SlamController(), look);
    StrikeAttackController& attack = root.AddComponent<SlamAttackController>([&](SlamAttackController& c) {
        c.unit = built.unit;
        c.windUp = HumanoidClips::kSlamStrikeTime;
        c.radius = 2.6f;
        c.lift = 5.0f;
        // Moves the centre of the blow out in front of the bigger body: 0.8 * 1.6 = 1.28. The
        // radius and the lift are final values and do not grow with bodyScale.
        c.forward = 0.8f * look.bodyScale;
    });
    BuildTree<StrikeAttack>(*built.unit, attack, &StrikeAttack::strikeAttackController);
}

// A straight-flying projectile: `mesh` points along local +z; a thin trail behind it.
void BuildStraightProjectile(eng::GameObject& root, const std::shared_ptr<eng::Mesh>& mesh,
                             const std::shared_ptr<eng::Material>& material, glm::vec4 trailColor,
                             float radius) {
    // Starts kinematic and without gravity, so it can rest in a hand until it is launched and then
    // flies without dropping. Continuous detection matters at these speeds: at 30 units a second,
    // a step of 0.02 s covers 0.6, far more than the 0.16 width of an arrow's collider, which
    // could otherwise jump over a body.
    eng::Rigidbody& rb = root.AddComponent<eng::Rigidbody>([](eng::Rigidbody& b) {
        b.mass = 0.5f;
        b.isKinematic = true;
        b.useGravity = false;
        b.collisionDetectionMode = eng::CollisionDetectionMode::Continuous;
        b.angularDrag = 0;
    });
    auto& col = root.AddComponent<eng::SphereCollider>([&](eng::SphereCollider& c) { c.radius = radius; });
    eng::GameObject& model = eng::GameObject::Create("Model", &root.GetTransform());
    model.AddComponent<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.mesh = mesh;
        r.material = material;
    });
    auto& trail = root.AddComponent<eng::TrailRenderer>([&](eng::TrailRenderer& t) {
        // Off until the flight begins, or the trail would be drawn behind the hand that carries
        // the projectile.
        t.emitting = false;
        t.time = 0.12f;
        t.startWidth = radius;
        t.endWidth = 0.0f;
        t.startColor = trailColor;
        // The end keeps the same colour with alpha 0, so the trail fades out without shifting
        // towards another hue.
        t.endColor = glm::vec4(glm::vec3(trailColor), 0);
    });
    root.AddComponent<Arrow>([&](Arrow& a) {
        a.rb = &rb;
        a.col = &col;
        a.model = &model.GetTransform();
        a.trail = &trail;
    });
}

void BuildArrow(eng::GameObject& root) {
    // The shaft runs from z -0.56 to 0.06, so the origin lies just behind the tip. The collider is
    // centred on the origin, which makes the head the part that hits and leaves the shaft
    // trailing. The quarter turn about x points the cone along +z, as BuildStraightProjectile
    // expects.
    static auto mesh = [] {
        eng::MeshBuilder b;
        b.AddBox({0.025f, 0.025f, 0.62f}, eng::MeshBuilder::Pose({0, 0, -0.25f}));
        b.AddCone(
            0.04f, 0.1f,
            eng::MeshBuilder::Pose({0, 0, 0.05f}, glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0))),
            6);
        b.AddBox({0.1f, 0.01f, 0.12f}, eng::MeshBuilder::Pose({0, 0, -0.5f}));
        b.AddBox({0.01f, 0.1f, 0.12f}, eng::MeshBuilder::Pose({0, 0, -0.5f}));
        return b.Build("Arrow");
    }();
    static auto material = std::make_shared<eng::Material>("Arrow Wood", glm::vec4(0.55f, 0.38f, 0.22f, 1));
    BuildStraightProjectile(root, mesh, material, {1, 1, 1, 0.6f}, 0.08f);
}

void BuildMagicBolt(eng::GameObject& root) {
    static auto mesh = [] {
        eng::MeshBuilder b;
        // The drawn ball has a radius of 0.12 and the collider passed below 0.14, so the bolt hits
        // slightly before the ball visibly touches.
        b.AddSphere(0.12f, eng::MeshBuilder::Pose(glm::vec3(0)), 8, 5);
        return b.Build("Magic Bolt");
    }();
    static auto material = [] {
        auto m = std::make_shared<eng::Material>("Magic Bolt", glm::vec4(0.75f, 0.45f, 1.0f, 1));
        m->emission = glm::vec3(0.55f, 0.3f, 0.8f);
        return m;
    }();
    BuildStraightProjectile(root, mesh, material, {0.8f, 0.55f, 1.0f, 0.8f}, 0.14f);
}

void BuildShuriken(eng::GameObject& root) {
    eng::Rigidbody& rb = root.AddComponent<eng::Rigidbody>([](eng::Rigidbody& b) {
        b.mass = 1;
        b.isKinematic = true;
        b.collisionDetectionMode = eng::CollisionDetectionMode::Continuous;
        b.angularDrag = 0;
    });
    auto& col = root.AddComponent<eng::SphereCollider>([](eng::SphereCollider& c) { c.radius = 0.14f; });
    // A steady downward push. With a mass of 1 it adds an acceleration of 3 while the body is
    // simulated; a change of mass would change the curve of the throw.
    auto& force = root.AddComponent<eng::ConstantForce>([](eng::ConstantForce& f) {
        f.force = {0, -3.0f, 0};
    });
    eng::GameObject& model = eng::GameObject::Create("Model", &root.GetTransform());
    model.AddComponent<eng::MeshRenderer>([](eng::MeshRenderer& r) {
        static auto mesh = [] {
            // A four-pointed star in the blade's YZ plane (it spins about local X in flight).
            eng::MeshBuilder b;
            for (int i = 0; i < 4; ++i) {
                const glm::quat q = glm::angleAxis(glm::radians(45.0f + 90.0f * i), glm::vec3(1, 0, 0));
                b.AddBox({0.02f, 0.32f, 0.07f}, eng::MeshBuilder::Pose(glm::vec3(0), q));
            }
            // The hub is turned so that its axis lies along x, the axis of the spin. At 0.03 it is
            // a little thicker than the 0.02 blades and stands out on both sides.
            b.AddCylinder(0.05f, 0.03f,
                          eng::MeshBuilder::Pose(glm::vec3(0),
                                                 glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1))),
                          8);
            return b.Build("Shuriken");
        }();
        static auto material = [] {
            auto m = std::make_shared<eng::Material>("Steel", glm::vec4(0.78f, 0.82f, 0.88f, 1));
            m->emission = glm::vec3(0.08f);
            return m;
        }();
        r.mesh = mesh;
        r.material = material;
    });
    auto& trail = root.AddComponent<eng::TrailRenderer>([](eng::TrailRenderer& t) {
        t.emitting = false;
        t.time = 0.25f;
        t.startWidth = 0.14f;
        t.endWidth = 0.0f;
        t.startColor = {1, 1, 1, 0.7f};
        t.endColor = {0.7f, 0.85f, 1.0f, 0};
    });
    root.AddComponent<Shuriken>([&](Shuriken& s) {
        s.rb = &rb;
        s.col = &col;
        s.constForce = &force;
        s.shotAngle = 30.0f;
        s.model = &model.GetTransform();
        s.trail = &trail;
    });
}

void BuildBlood(eng::GameObject& root) {
    root.AddComponent<eng::ParticleSystem>([](eng::ParticleSystem& ps) {
        // The emission rate is zero and the single burst comes at time 0, so all 26 drops leave at
        // once. Nothing appears until the system is played, since playOnAwake is off. World space
        // lets the drops fall where they were shed even if the emitter moves on.
        ps.main.duration = 0.4f;
        ps.main.loop = false;
        ps.main.playOnAwake = false;
        ps.main.startLifetime = {0.45f, 0.9f};
        ps.main.startSpeed = {1.5f, 4.0f};
        ps.main.startSize = {0.07f, 0.16f};
        ps.main.startColor = {glm::vec4(0.75f, 0.02f, 0.04f, 1), glm::vec4(0.5f, 0.0f, 0.02f, 1)};
        ps.main.gravityModifier = 1.0f;
        ps.main.simulationSpace = eng::ParticleSystemSimulationSpace::World;
        ps.emission.rateOverTime = 0;
        ps.emission.bursts = {eng::ParticleSystem::Burst{0.0f, 26, 1, 0.01f}};
        ps.shape.shapeType = eng::ParticleSystemShapeType::Cone;
        ps.shape.angle = 35;
        ps.shape.radius = 0.05f;
        ps.overLifetime.sizeAtEnd = 0.4f;
    });
    // Goes together with loop = false: a looping system would not come to a stop by itself, and
    // the despawn waits for that stop.
    root.AddComponent<FxDespawnOnStop>();
}
// A short burst of a few bright flecks that spread and fade without falling far.
void BuildHitPuff(eng::GameObject& root) {
    root.AddComponent<eng::ParticleSystem>([](eng::ParticleSystem& ps) {
        ps.main.duration = 0.1f;
        ps.main.loop = false;
        ps.main.playOnAwake = false;
        ps.main.startLifetime = {0.22f, 0.36f};
        ps.main.startSpeed = {1.2f, 2.6f};
        ps.main.startSize = {0.2f, 0.34f};
        // Weak gravity and lives of at most 0.36 s keep the flecks near the point of impact. No
        // start colour is set here; the team tints are kept beside this template's pointer, in
        // HitController::hitFxColors.
        ps.main.gravityModifier = 0.15f;
        ps.main.simulationSpace = eng::ParticleSystemSimulationSpace::World;
        ps.main.maxParticles = 16;
        ps.emission.rateOverTime = 0;
        ps.emission.bursts = {eng::ParticleSystem::Burst{0.0f, 8, 1, 0.01f}};
        ps.shape.shapeType = eng::ParticleSystemShapeType::Sphere;
        ps.shape.radius = 0.04f;
        ps.overLifetime.sizeAtEnd = 1.4f;
        ps.overLifetime.colorAtEnd = {1, 1, 1, 0};
    });
    root.AddComponent<FxDespawnOnStop>();
}
} // namespace

UnitTemplates::Humanoid
UnitTemplates::BuildHumanoid(eng::GameObject& root,
                             const std::shared_ptr<const eng::AnimatorController>& controller,
                             const HumanoidLook& look) {
    // The public way to the shared builder: it yields a complete body without weapon, attack
    // controller or behaviour tree, which the caller adds if the figure is to fight.
    return BuildHumanoidUnit(root, controller, look);
}

const HumanoidLook& UnitTemplates::MeleeLook() {
    static const HumanoidLook look = BuildMeleeLook();
    return look;
}

const HumanoidLook& UnitTemplates::RangedLook() {
    static const HumanoidLook look = BuildRangedLook();
    return look;
}

const HumanoidLook& UnitTemplates::LookOf(std::string_view unitTemplate) {
    // All six looks are built on the first call, whichever one is asked for, and the returned
    // references stay valid afterwards.
    static const HumanoidLook club = BuildClubLook(), sword = BuildSwordLook(), shield = BuildShieldLook(),
                              archer = BuildArcherLook(), mage = BuildMageLook(), giant = BuildGiantLook();
    if (unitTemplate == kClub) return club;
    if (unitTemplate == kSword) return sword;
    if (unitTemplate == kShield) return shield;
    if (unitTemplate == kArcher) return archer;
    if (unitTemplate == kMage) return mage;
    if (unitTemplate == kGiant) return giant;
    if (unitTemplate == kRanged) return RangedLook();
    // Any other name, an empty or misspelt one included, gets the brawler's look without an error.
    // A new unit type therefore needs its own branch above.
    return MeleeLook();
}

void UnitTemplates::Register() {
    // Each call triggers the one-time registration inside its function, so calling Register again
    // adds nothing. Effects and projectiles come before the units whose builders refer to them.
    Blood();
    HitPuff();
    ShurikenTemplate();
    ArrowTemplate();
    MagicBoltTemplate();
    Units();
}

namespace {
const eng::Template& RegisterUnit(std::string_view name, eng::Template::Builder builder) {
    // The name serves twice: as the key in the registry and, through LookOf, as the source of the
    // body scale. The giant is thus listed with 1.6 times kSize before one has been built. A name
    // unknown to LookOf would be listed with the brawler's scale.
    return eng::TemplateRegistry::Register(
        std::string(name), std::move(builder),
        UnitTemplateData{UnitTemplates::kSize * UnitTemplates::LookOf(name).bodyScale});
}
} // namespace

const std::vector<const eng::Template*>& UnitTemplates::Units() {
    // The list is filled once, on the first call, and registers the types as it goes; its order is
    // the order callers see. Adding a type takes an entry here and a branch in LookOf.
    static const std::vector<const eng::Template*> units = {
        &Melee(),
        &Ranged(),
        &RegisterUnit(kClub, BuildClub),
        &RegisterUnit(kSword, BuildSword),
        &RegisterUnit(kShield, BuildShield),
        &RegisterUnit(kArcher, BuildArcher),
        &RegisterUnit(kMage, BuildMage),
        &RegisterUnit(kGiant, BuildGiant),
    };
    return units;
}

const eng::Template& UnitTemplates::ArrowTemplate() {
    // The registration is the initialiser of a static, so it runs on the first call only and later
    // calls just return the reference. The other template functions here work in the same way.
    static const eng::Template& t = eng::TemplateRegistry::Register(std::string(kArrow), BuildArrow);
    return t;
}

const eng::Template& UnitTemplates::MagicBoltTemplate() {
    static const eng::Template& t = eng::TemplateRegistry::Register(std::string(kMagicBolt), BuildMagicBolt);
    return t;
}

const eng::Template& UnitTemplates::Blood() {
    static const eng::Template& t = eng::TemplateRegistry::Register(std::string(kBlood), BuildBlood);
    return t;
}

const eng::Template& UnitTemplates::HitPuff() {
    static const eng::Template& t = eng::TemplateRegistry::Register(std::string(kHitPuff), BuildHitPuff);
    return t;
}

const eng::Template& UnitTemplates::ShurikenTemplate() {
    static const eng::Template& t = eng::TemplateRegistry::Register(std::string(kShuriken), BuildShuriken);
    return t;
}

const eng::Template& UnitTemplates::Melee() {
    // The size is kSize without a scale factor, here and in Ranged, which holds as long as these
    // two looks keep a body scale of 1. Giving either another scale would require the same factor
    // here, as RegisterUnit applies it.
    static const eng::Template& t =
        eng::TemplateRegistry::Register(std::string(kMelee), BuildMelee, UnitTemplateData{kSize});
    return t;
}

const eng::Template& UnitTemplates::Ranged() {
    static const eng::Template& t =
        eng::TemplateRegistry::Register(std::string(kRanged), BuildRanged, UnitTemplateData{kSize});
    return t;
}
