/*
 * Keeps one static table of bones, indexed by HumanoidBone, and derives both the path strings and
 * the live transforms from it. Each derivation walks the table once from front to back and looks a
 * bone's parent up among the results it has already made. The table must therefore follow the
 * order of the enum as well as keep parents first. The paths are made once and shared, while every
 * build call creates a new set of objects.
 */
#include "content/HumanoidRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

using B = HumanoidBone;

// Parents come before their children, so the rig can be built in this order.
constexpr std::array<HumanoidBoneInfo, kHumanoidBoneCount> kBones = {{
    {"Hips", B::Count, {0.0f, 1.0f, 0.0f}},
    {"Spine", B::Hips, {0.0f, 0.12f, 0.0f}},
    {"Chest", B::Spine, {0.0f, 0.22f, 0.0f}},
    {"Head", B::Chest, {0.0f, 0.30f, 0.0f}},
    {"UpperArm.L", B::Chest, {-0.22f, 0.22f, 0.0f}},
    {"LowerArm.L", B::UpperArmL, {0.0f, -0.28f, 0.0f}},
    {"Hand.L", B::LowerArmL, {0.0f, -0.26f, 0.0f}},
    {"UpperArm.R", B::Chest, {0.22f, 0.22f, 0.0f}},
    {"LowerArm.R", B::UpperArmR, {0.0f, -0.28f, 0.0f}},
    {"Hand.R", B::LowerArmR, {0.0f, -0.26f, 0.0f}},
    {"UpperLeg.L", B::Hips, {-0.10f, -0.05f, 0.0f}},
    {"LowerLeg.L", B::UpperLegL, {0.0f, -0.45f, 0.0f}},
    {"Foot.L", B::LowerLegL, {0.0f, -0.44f, 0.0f}},
    {"UpperLeg.R", B::Hips, {0.10f, -0.05f, 0.0f}},
    {"LowerLeg.R", B::UpperLegR, {0.0f, -0.45f, 0.0f}},
    {"Foot.R", B::LowerLegR, {0.0f, -0.44f, 0.0f}},
}};

const std::array<std::string, kHumanoidBoneCount>& Paths() {
    // Filled on the first call and kept for the rest of the program. Chest, for example, finds
    // "Hips/Spine" already stored for its parent and becomes "Hips/Spine/Chest".
    static const std::array<std::string, kHumanoidBoneCount> paths = [] {
        std::array<std::string, kHumanoidBoneCount> p;
        for (int i = 0; i < kHumanoidBoneCount; ++i) {
            const HumanoidBoneInfo& info = kBones[i];
            p[i] = info.parent == B::Count ? std::string(info.name)
                                           : p[static_cast<int>(info.parent)] + "/" + std::string(info.name);
        }
        return p;
    }();
    return paths;
}

} // namespace

const HumanoidBoneInfo& HumanoidRig::Info(HumanoidBone bone) {
    BS_ASSERT(bone != HumanoidBone::Count);
    // Count lies one past the table, so if the assert lets it through, the lookup falls back to
    // index 0, Hips.
    return kBones[bone == HumanoidBone::Count ? 0 : static_cast<int>(bone)];
}

const std::string& HumanoidRig::Path(HumanoidBone bone) {
    BS_ASSERT(bone != HumanoidBone::Count);
    return Paths()[bone == HumanoidBone::Count ? 0 : static_cast<int>(bone)];
}

HumanoidRig BuildHumanoidRig(eng::Transform& parent) {
    HumanoidRig rig;
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        const HumanoidBoneInfo& info = kBones[i];
        // Hips goes under the caller's transform; the other bones go under a transform that an
        // earlier pass of this loop stored.
        eng::Transform& under = info.parent == B::Count ? parent : *rig.bones[static_cast<int>(info.parent)];
        eng::GameObject& bone = eng::GameObject::Create(std::string(info.name), &under);
        bone.GetTransform().SetLocalPosition(info.restLocalPosition);
        rig.bones[i] = &bone.GetTransform();
    }
    return rig;
}
