/*
 * Turns the part lists of humanoid looks into what the renderer needs: a mesh, a colour and a
 * material per part. A look starts as the list from Base() and is edited by part name; MeshOf,
 * ColorOf and MaterialOf then work on single parts and keep no link to the look. Colour never
 * enters a mesh, so one mesh serves the blue, red and dead skins. The mesh cache and both
 * materials are function-local statics, shared by all callers until the program ends.
 */
#include "content/HumanoidLook.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/math/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

using B = HumanoidBone;

namespace {
constexpr glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1};
constexpr glm::vec4 kBlue{0.22f, 0.48f, 0.98f, 1};
constexpr glm::vec4 kBlueDark{0.12f, 0.26f, 0.62f, 1};
constexpr glm::vec4 kRed{0.95f, 0.28f, 0.22f, 1};
constexpr glm::vec4 kRedDark{0.60f, 0.13f, 0.12f, 1};
constexpr glm::vec4 kDead{0.42f, 0.42f, 0.45f, 1};
constexpr glm::vec4 kDeadDark{0.30f, 0.30f, 0.32f, 1};
constexpr glm::vec4 kEyes{0.08f, 0.08f, 0.12f, 1};

LookPrimitive Box(glm::vec3 size, glm::vec3 at) { return {LookShape::Box, size, at}; }
// The third size component is unused by capsules but still goes into ShapeKey, so it stays 0 to
// let equal capsules share a mesh.
LookPrimitive Capsule(float radius, float height, glm::vec3 at) {
    return {LookShape::Capsule, {radius, height, 0}, at};
}

// The text that tells two shapes apart: meshes are shared by it.
std::string ShapeKey(const LookPart& part) {
    // Name, bone, tone and colour are left out, since they don't change the geometry. A fist gives
    // "1,0.085,0,0,0,-0.05,0,0,0,0,1,1,1,0;" on either hand, so both hands get one mesh. A new
    // LookPrimitive field that affects geometry must be added here, or different shapes would
    // share a mesh.
    std::string key;
    char number[32];
    for (const LookPrimitive& p : part.primitives) {
        key += static_cast<char>('0' + static_cast<int>(p.shape));
        for (const glm::vec3* v : {&p.size, &p.position, &p.rotation, &p.scale})
            for (int i = 0; i < 3; ++i) {
                // Six significant digits: sizes that differ only beyond them count as the same
                // shape.
                std::snprintf(number, sizeof number, ",%.6g", (*v)[i]);
                key += number;
            }
        key += "," + std::to_string(p.segments);
        key += ';';
    }
    return key;
}

// Merges all primitives of the part into one mesh, which is why a part needs a single renderer.
std::shared_ptr<eng::Mesh> BuildMesh(const LookPart& part) {
    eng::MeshBuilder b;
    for (const LookPrimitive& p : part.primitives) {
        const glm::mat4 pose = eng::MeshBuilder::Pose(p.position, eng::QuatFromEuler(p.rotation), p.scale);
        switch (p.shape) {
            case LookShape::Box:
                b.AddBox(p.size, pose);
                break;
            // The automatic choice looks at the radius before scale is applied: 0.17 (head) gives
            // 10 by 6, 0.085 (fist) 8 by 4, 0.032 (eye) 6 by 3. An explicit count of 12 gives 12
            // by 6, and the second number never drops below 2.
            case LookShape::Sphere:
                // A head gets a rounder sphere than a fist, and an eye a coarser one.
                if (p.segments > 0)
                    b.AddSphere(p.size.x, pose, p.segments, std::max(2, p.segments / 2));
                else if (p.size.x >= 0.15f)
                    b.AddSphere(p.size.x, pose, 10, 6);
                else if (p.size.x >= 0.05f)
                    b.AddSphere(p.size.x, pose, 8, 4);
                else
                    b.AddSphere(p.size.x, pose, 6, 3);
                break;
            case LookShape::Capsule:
                // The two round ends alone take up twice the radius, so a shorter height is raised
                // to that: radius 0.07 with height 0.1 becomes 0.14.
                b.AddCapsule(p.size.x, std::max(p.size.y, 2 * p.size.x), pose,
                             p.segments > 0 ? p.segments : 8, 2);
                break;
            case LookShape::Cylinder:
                b.AddCylinder(p.size.x, p.size.y, pose, p.segments > 0 ? p.segments : 10);
                break;
            case LookShape::Cone:
                b.AddCone(p.size.x, p.size.y, pose, p.segments > 0 ? p.segments : 10);
                break;
        }
    }
    // The mesh carries the name of whichever part first asked for this shape, so a right fist may
    // show a mesh named after the left one.
    return b.Build(part.name);
}
} // namespace

// Returns a fresh look by value, so a unit type can edit its copy without touching the others.
HumanoidLook HumanoidLook::Base() {
    HumanoidLook look;
    // Left and right limbs have identical primitives, so these 18 parts need only 12 meshes. The
    // names are the keys for With, Without and Find. The eye centres lie about 0.163 from the
    // head's centre, just under its 0.17 radius, so the eyes bulge slightly out of the face; a
    // resized head needs them moved too.
    look.parts = {
        {"Hips", B::Hips, PartTone::TeamDark, {}, {Box({0.34f, 0.22f, 0.22f}, {0, 0, 0})}},
        {"Spine", B::Spine, PartTone::Team, {}, {Box({0.32f, 0.22f, 0.2f}, {0, 0.1f, 0})}},
        {"Chest", B::Chest, PartTone::Team, {}, {Box({0.46f, 0.3f, 0.26f}, {0, 0.1f, 0})}},
        {"Head", B::Head, PartTone::Skin, {}, {{LookShape::Sphere, {0.17f, 0, 0}, {0, 0.13f, 0}}}},
        // Two flattened dark ovals on the face, so the facing reads from above.
        {"Eyes",
         B::Head,
         PartTone::Material,
         kEyes,
         {{LookShape::Sphere, {0.032f, 0, 0}, {-0.062f, 0.16f, 0.148f}, {0, 0, 0}, {0.8f, 1.25f, 0.6f}},
          {LookShape::Sphere, {0.032f, 0, 0}, {0.062f, 0.16f, 0.148f}, {0, 0, 0}, {0.8f, 1.25f, 0.6f}}}},
        {"Headband", B::Head, PartTone::Team, {}, {{LookShape::Cylinder, {0.175f, 0.06f, 0}, {0, 0.2f, 0}}}},
        {"UpperArm.L", B::UpperArmL, PartTone::Team, {}, {Capsule(0.07f, 0.32f, {0, -0.13f, 0})}},
        {"UpperArm.R", B::UpperArmR, PartTone::Team, {}, {Capsule(0.07f, 0.32f, {0, -0.13f, 0})}},
        {"LowerArm.L", B::LowerArmL, PartTone::Skin, {}, {Capsule(0.06f, 0.28f, {0, -0.13f, 0})}},
        {"LowerArm.R", B::LowerArmR, PartTone::Skin, {}, {Capsule(0.06f, 0.28f, {0, -0.13f, 0})}},
        {"Fist.L", B::HandL, PartTone::Skin, {}, {{LookShape::Sphere, {0.085f, 0, 0}, {0, -0.05f, 0}}}},
        {"Fist.R", B::HandR, PartTone::Skin, {}, {{LookShape::Sphere, {0.085f, 0, 0}, {0, -0.05f, 0}}}},
        {"UpperLeg.L", B::UpperLegL, PartTone::TeamDark, {}, {Capsule(0.09f, 0.48f, {0, -0.22f, 0})}},
        {"UpperLeg.R", B::UpperLegR, PartTone::TeamDark, {}, {Capsule(0.09f, 0.48f, {0, -0.22f, 0})}},
        {"LowerLeg.L", B::LowerLegL, PartTone::TeamDark, {}, {Capsule(0.075f, 0.44f, {0, -0.21f, 0})}},
        {"LowerLeg.R", B::LowerLegR, PartTone::TeamDark, {}, {Capsule(0.075f, 0.44f, {0, -0.21f, 0})}},
        {"Foot.L", B::FootL, PartTone::TeamDark, {}, {Box({0.12f, 0.08f, 0.24f}, {0, -0.02f, 0.05f})}},
        {"Foot.R", B::FootR, PartTone::TeamDark, {}, {Box({0.12f, 0.08f, 0.24f}, {0, -0.02f, 0.05f})}},
    };
    return look;
}

HumanoidLook& HumanoidLook::With(LookPart part) {
    auto same =
        std::find_if(parts.begin(), parts.end(), [&](const LookPart& p) { return p.name == part.name; });
    // A replacement overwrites the whole part, with nothing merged from the old one.
    if (same != parts.end())
        *same = std::move(part);
    else
        parts.push_back(std::move(part));
    return *this;
}

HumanoidLook& HumanoidLook::Without(std::string_view name) {
    // The remaining parts keep their order but move up in the vector, so pointers from Find must
    // not be kept across this call.
    std::erase_if(parts, [&](const LookPart& p) { return p.name == name; });
    return *this;
}

const LookPart* HumanoidLook::Find(std::string_view name) const {
    auto it = std::find_if(parts.begin(), parts.end(), [&](const LookPart& p) { return p.name == name; });
    // The pointer refers into `parts` and may dangle once With appends or Without removes a part.
    return it == parts.end() ? nullptr : &*it;
}

glm::vec4 HumanoidLook::ColorOf(const LookPart& part, LookSkin skin) {
    // Indexes the tables below, so their entries must follow the order of LookSkin: Blue 0, Red 1,
    // Dead 2.
    const int s = static_cast<int>(skin);
    switch (part.tone) {
        case PartTone::Skin:
            return skin == LookSkin::Dead ? kDead * 1.1f : kSkin;
        case PartTone::Team: {
            const glm::vec4 main[3] = {kBlue, kRed, kDead};
            return main[s];
        }
        case PartTone::TeamDark: {
            const glm::vec4 dark[3] = {kBlueDark, kRedDark, kDeadDark};
            return dark[s];
        }
        case PartTone::Material:
            if (skin != LookSkin::Dead) return part.color;
            {
                // The dead are grey: the material keeps its lightness, loses its hue.
                const float grey = glm::dot(glm::vec3(part.color), glm::vec3(0.299f, 0.587f, 0.114f));
                // The weights add up to 1, so the grey stays within the range of the original
                // channels. The eye colour (0.08, 0.08, 0.12) has a grey of about 0.085 and comes
                // out near 0.072; alpha is kept.
                return {glm::vec3(grey * 0.85f), part.color.a};
            }
    }
    // Reached only if the tone is none of the enumerators, as each case above returns.
    return kSkin;
}

std::shared_ptr<eng::Mesh> HumanoidLook::MeshOf(const LookPart& part) {
    // Looks are built on the main thread (templates instantiate there).
    static std::map<std::string, std::shared_ptr<eng::Mesh>> meshes;
    // A new key creates an empty slot, and the reference lets the next line fill it without a
    // second lookup. If building throws, the slot stays null and the next call tries again.
    std::shared_ptr<eng::Mesh>& mesh = meshes[ShapeKey(part)];
    if (!mesh) mesh = BuildMesh(part);
    return mesh;
}

std::shared_ptr<eng::Material> HumanoidLook::BodyMaterial() {
    static auto m = std::make_shared<eng::Material>("Unit Body", glm::vec4(1.0f));
    return m;
}

std::shared_ptr<eng::Material> HumanoidLook::DeadMaterial() {
    // The lambda runs once, on the first call, so the emission is set before any caller sees the
    // material.
    static auto m = [] {
        auto dead = std::make_shared<eng::Material>("Unit Body Dead", glm::vec4(1.0f));
        dead->emission = glm::vec3(0.13f);
        return dead;
    }();
    return m;
}

std::shared_ptr<eng::Material> HumanoidLook::MaterialOf(LookSkin skin) {
    // Blue and red share a material, so the teams differ only by the colour from ColorOf.
    return skin == LookSkin::Dead ? DeadMaterial() : BodyMaterial();
}
