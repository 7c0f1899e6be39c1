#pragma once
// The bone hierarchy of the stylised humanoid every unit type shares: the bone names, their
// parents and rest pose, shared by the animation clips (src/content/HumanoidClips), the
// models and the ragdolls built on it.
//
// Rest pose: standing upright, facing +Z, arms hanging straight down, every local rotation
// identity; positions in world units relative to the parent bone (Hips relative to the
// object the rig is built under, which stands on the ground). Left is -X.
//
//   Hips (1.0 above the ground)
//   ├─ Spine ─ Chest ─┬─ Head
//   │                 ├─ UpperArm.L ─ LowerArm.L ─ Hand.L
//   │                 └─ UpperArm.R ─ LowerArm.R ─ Hand.R
//   ├─ UpperLeg.L ─ LowerLeg.L ─ Foot.L
//   └─ UpperLeg.R ─ LowerLeg.R ─ Foot.R
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

enum class HumanoidBone : int {
    Hips,
    Spine,
    Chest,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    Count
};

inline constexpr int kHumanoidBoneCount = static_cast<int>(HumanoidBone::Count);

// A bone's place in the hierarchy; `parent` is HumanoidBone::Count for Hips (the rig's root).
struct HumanoidBoneInfo {
    std::string_view name;
    HumanoidBone parent;
    glm::vec3 restLocalPosition;
};

// The bones of one built rig, by bone.
struct HumanoidRig {
    std::array<eng::Transform*, kHumanoidBoneCount> bones{};

    eng::Transform* operator[](HumanoidBone bone) const { return bones[static_cast<int>(bone)]; }

    // Name, parent and rest position of a bone.
    static const HumanoidBoneInfo& Info(HumanoidBone bone);
    // The bone's path below the object the rig is built under ("Hips/Spine/Chest"), as
    // animation clips name it.
    static const std::string& Path(HumanoidBone bone);
};

// Creates the bones as empty child objects of `parent` in their rest pose and returns them.
HumanoidRig BuildHumanoidRig(eng::Transform& parent);
