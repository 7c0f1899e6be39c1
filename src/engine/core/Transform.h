#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// World space is left-handed: X right, Y up, Z forward; Euler angles are degrees,
// applied Z, then X, then Y (the convention of engine/math/MathUtil.h).
// World values are derived from the parent chain and cached. Every local write takes a fresh
// stamp from one counter; a cached world value is valid while the largest stamp on its chain
// is the one it was built from, so a write costs O(1) and a read checks the chain lazily.
// Transforms belong to the frame loop's thread: a read may refresh those caches, so neither
// reads nor writes may run on the worker pool.
#include <cstdint>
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

    const glm::mat4& LocalToWorldMatrix() const {
        return _builtFrom == ChainStamp() ? _localToWorld : RebuildWorld();
    }
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const {
        return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1));
    }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const {
        return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1));
    }
    // Directions are rotated only; vectors are rotated and scaled.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return GetRotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(GetRotation()) * d; }
    glm::vec3 TransformVector(const glm::vec3& v) const {
        return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0));
    }
    glm::vec3 InverseTransformVector(const glm::vec3& v) const {
        return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0));
    }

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

    // A flag that reads and assigns like a bool: true once the pose changed (its own or any
    // ancestor's) since it was last assigned false.
    class ChangedFlag {
    public:
        explicit ChangedFlag(const Transform& owner) : _owner(&owner) {}
        ChangedFlag(const ChangedFlag&) = delete;
        ChangedFlag& operator=(const ChangedFlag& other) { return *this = static_cast<bool>(other); }
        ChangedFlag& operator=(bool value);
        operator bool() const { return _clearedAt == 0 || _owner->ChainStamp() > _clearedAt; }

    private:
        const Transform* _owner;
        // Changes stamped after this are unseen; 0 keeps the flag up until the next clear.
        std::uint64_t _clearedAt = 0;
    };

    // Set whenever the pose changes; cleared by whoever consumes it (physics sync).
    ChangedFlag hasChanged{*this};

private:
    friend class GameObject;
    friend class World;
    // Records a change of the local pose. Only a write with transforms below it can move
    // another transform, so only that one starts a new epoch.
    void MarkDirty() {
        _localStamp = ++s_stamp;
        if (!_children.empty()) s_epoch = s_stamp;
    }
    // Records a new parent: this transform's own view of the chain above is stale too.
    void MarkReparented() {
        _localStamp = ++s_stamp;
        s_epoch = s_stamp;
    }
    // The largest local stamp on the chain from the root down to this transform.
    std::uint64_t ChainStamp() const {
        if (!_parent) return _localStamp;
        const std::uint64_t above = _aboveCheckedAt == s_epoch ? _aboveStamp : RefreshAboveStamp();
        return above > _localStamp ? above : _localStamp;
    }
    std::uint64_t RefreshAboveStamp() const;
    const glm::mat4& RebuildWorld() const;

    // The last stamp handed out; each local write takes the next one.
    inline static std::uint64_t s_stamp = 0;
    // The stamp of the last write that could have changed some transform's ancestors; a view
    // of the chain above checked at it still holds.
    inline static std::uint64_t s_epoch = 0;

    // What the physics sync reads of each body comes first, in the lines it prefetches.
    std::uint64_t _localStamp = ++s_stamp;
    mutable std::uint64_t _aboveStamp = 0; // the largest local stamp of the ancestors
    mutable std::uint64_t _aboveCheckedAt = ~std::uint64_t{0};
    mutable std::uint64_t _builtFrom = 0; // the chain stamp the cached world values were built at
    Transform* _parent = nullptr;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1.0f};
    std::vector<Transform*> _children; // order = sibling order; the objects are owned by GameObject
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
};

} // namespace eng
