#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// World space is left-handed: X right, Y up, Z forward; Euler angles are degrees,
// applied Z, then X, then Y (the convention of engine/math/MathUtil.h).
// World values are derived from the parent chain and cached; setting any local value
// marks the subtree dirty.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace eng {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& position);
    glm::vec3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);

    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::quat GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // Euler angles in degrees, each in [0, 360).
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);
    // The world scale as far as a vector can express it (exact without skew).
    glm::vec3 GetLossyScale() const;

    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1)); }
    // Directions are rotated only; vectors are rotated and scaled.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return GetRotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(GetRotation()) * d; }
    glm::vec3 TransformVector(const glm::vec3& v) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0)); }
    glm::vec3 InverseTransformVector(const glm::vec3& v) const { return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0)); }

    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy. A null parent makes this a root of its scene.
    Transform* GetParent() const { return _parent; }
    Transform* GetRoot();
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // The direct child with this name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Set whenever the pose changes; cleared by whoever consumes it (physics sync).
    // NOTE: clear it only after reading the pose (that keeps the dirty-tracking exact).
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children; // order = sibling order; the objects are owned by GameObject
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
    mutable bool _dirty = true;
};

} // namespace eng
