#pragma once
// Small pose, scale and box helpers shared by the physics world's files (internal).
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace eng::physics_math {

inline constexpr float kMinMass = 1e-3f;

inline bool SamePose(const Pose& a, const Pose& b) {
    const glm::vec3 d = a.position - b.position;
    return glm::dot(d, d) < 1e-12f && std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

inline Pose ReadPose(const Transform& t) { return {t.GetPosition(), glm::normalize(t.GetRotation())}; }

inline glm::vec3 AbsScale(const Transform& t) { return glm::abs(t.GetLossyScale()); }

// Each axis of b within `relative` of a's (relative to at least 1).
inline bool SameScale(const glm::vec3& a, const glm::vec3& b, float relative = 1e-5f) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= relative * std::max(1.0f, a.x) && d.y <= relative * std::max(1.0f, a.y) &&
           d.z <= relative * std::max(1.0f, a.z);
}

inline glm::vec3 ColumnScaleSq(const glm::mat4& m) {
    return {glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
            glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))};
}

// The squared world scale of a transform as its parent's matrix and its own local scale give it.
inline glm::vec3 ScaleSq(const Transform& t) {
    const glm::vec3 parent =
        t.GetParent() ? ColumnScaleSq(t.GetParent()->LocalToWorldMatrix()) : glm::vec3(1.0f);
    const glm::vec3 local = t.GetLocalScale();
    return parent * local * local;
}

inline Aabb ShapeBox(const btCollisionShape& shape, const btTransform& t) {
    btVector3 lo, hi;
    shape.getAabb(t, lo, hi);
    return {ToGlm(lo), ToGlm(hi)};
}

inline Aabb Union(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

} // namespace eng::physics_math
