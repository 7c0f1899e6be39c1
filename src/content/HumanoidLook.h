#pragma once
// What a humanoid unit type looks like, as data: the body parts and props (headgear, gloves,
// a blade in hand, eyes, a shield...) attached to the bones of the shared rig, each made of
// a few primitives and painted by tone, plus a scale of the whole body.
//
// A unit template starts from HumanoidLook::Base() and adds or replaces parts by name:
//
//   HumanoidLook look = HumanoidLook::Base();
//   look.With({"Helmet", HumanoidBone::Head, PartTone::Material, kSteel,
//              {{LookShape::Sphere, {0.19f, 0, 0}, {0, 0.17f, 0}, {}, {1, 0.7f, 1}}}});
//   look.Without("Headband");
//   look.bodyScale = 1.6f; // a giant
//
// Rendering: every part becomes one mesh renderer on its bone. A part's mesh is built once
// per distinct shape and shared by every unit showing it, and its material is the one body
// material, so each part is one instanced batch however many units show it: the draw calls
// grow with the kinds of part in view, never with the number of units.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/HumanoidRig.h"

namespace eng {
class Mesh;
class Material;
} // namespace eng

// How a part is painted in the blue, red and dead skins.
enum class PartTone {
    Skin,     // skin tone (grey when dead)
    Team,     // the team colour
    TeamDark, // the darker team colour (trousers, shoes)
    Material, // the part's own colour in both teams (steel, wood, leather, eyes); greyed when dead
};

enum class LookShape { Box, Sphere, Capsule, Cylinder, Cone };

// One primitive of a part, in its bone's local space (the rig's rest pose faces +Z, up +Y,
// left -X). Round shapes stand along local Y.
struct LookPrimitive {
    LookShape shape = LookShape::Box;
    // Box: its size. Sphere: (radius). Capsule, cylinder, cone: (radius, height); a capsule's
    // height is its whole length, at least twice the radius.
    glm::vec3 size{0.1f};
    glm::vec3 position{0.0f};
    // Euler angles in degrees, as the engine's transforms take them.
    glm::vec3 rotation{0.0f};
    // Stretches the primitive along its own axes (a flattened sphere for a cap).
    glm::vec3 scale{1.0f};
    // Segments around a round shape; 0 picks by size (finer for a head, coarser for an eye).
    int segments = 0;
};

// A body part or a prop: one mesh on one bone.
struct LookPart {
    // Unique within a look; With() replaces the part of the same name.
    std::string name;
    HumanoidBone bone = HumanoidBone::Chest;
    PartTone tone = PartTone::Team;
    // The colour of a Material part; the other tones ignore it.
    glm::vec4 color{1.0f};
    std::vector<LookPrimitive> primitives;
};

// The three skins a unit switches between, in the order of Unit's models.
enum class LookSkin { Blue, Red, Dead };

struct HumanoidLook {
    // Scales the whole unit about its feet: model, main body and ragdoll (a giant > 1).
    float bodyScale = 1.0f;
    std::vector<LookPart> parts;

    // The plain body every type starts from: torso, limbs, skin-toned head with dark eyes
    // (so facing reads), a team-coloured headband and skin-toned fists.
    static HumanoidLook Base();

    // Adds `part`, or replaces the part of the same name in its place.
    HumanoidLook& With(LookPart part);
    // Removes the part of that name; a name not in the look is ignored.
    HumanoidLook& Without(std::string_view name);
    // The part of that name, or null.
    const LookPart* Find(std::string_view name) const;

    // The colour a part is painted in `skin`.
    static glm::vec4 ColorOf(const LookPart& part, LookSkin skin);
    // The part's mesh, shared by every part of the same shape (whatever its name).
    static std::shared_ptr<eng::Mesh> MeshOf(const LookPart& part);
    // The one material every living humanoid part is drawn with (white; the skins tint it).
    static std::shared_ptr<eng::Material> BodyMaterial();
    // The material of the dead skin: the body's with a faint glow of its own, so a fallen
    // fighter in shade stays grey instead of turning near-black.
    static std::shared_ptr<eng::Material> DeadMaterial();
    // The material a part is drawn with in `skin`.
    static std::shared_ptr<eng::Material> MaterialOf(LookSkin skin);
};
