/*
 * Computes world poses lazily from local ones and edits the hierarchy. World setters convert their
 * argument into the parent's space and end in a local setter, which stores the value and takes a
 * new stamp; getters compare stamps and rebuild the cached matrix and rotation only when something
 * on the chain has changed. Changing parents goes through the World, which owns the scene root
 * lists and the activation rules.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// Stamps start at 1, so 0 can stand for "raised by hand". Clearing remembers the newest stamp of
// all transforms; a later write to the owner or an ancestor exceeds it.
Transform::ChangedFlag& Transform::ChangedFlag::operator=(bool value) {
    _clearedAt = value ? 0 : s_stamp;
    return *this;
}

// Must only run with a parent. ChainStamp on the parent may refresh the parent's view in turn, so
// one read brings the whole chain above up to the current epoch.
std::uint64_t Transform::RefreshAboveStamp() const {
    _aboveStamp = _parent->ChainStamp();
    _aboveCheckedAt = s_epoch;
    return _aboveStamp;
}

const glm::mat4& Transform::RebuildWorld() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    if (_parent) {
        // This call has to come first: it refreshes the parent's cached _worldRotation, which the
        // next line reads directly.
        _localToWorld = _parent->LocalToWorldMatrix() * local;
        _worldRotation = _parent->_worldRotation * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _builtFrom = ChainStamp();
    return _localToWorld;
}

glm::vec3 Transform::GetPosition() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkDirty();
}

glm::quat Transform::GetRotation() const {
    LocalToWorldMatrix(); // cleans the cached world rotation too
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // The parent's rotation is undone first, so that parent * local gives the requested world
    // rotation again.
    SetLocalRotation(_parent ? glm::inverse(_parent->GetRotation()) * rotation : rotation);
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Normalizing here keeps rounding errors from building up when rotations are multiplied onto
    // each other repeatedly, as Rotate does.
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::GetEulerAngles() const { return EulerFromQuat(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
glm::vec3 Transform::GetLocalEulerAngles() const { return EulerFromQuat(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::GetLossyScale() const {
    glm::vec3 s = _localScale;
    // Scales multiply per axis and ignore rotation: local (1, 2, 1) under a parent of (3, 3, 3)
    // gives (3, 6, 3).
    for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    // A Self delta is rotated but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat q = QuatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes; multiplying the world
    // rotation on the left turns about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * GetRotation());
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
    const glm::vec3 forward = worldPosition - GetPosition();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (glm::dot(forward, forward) < 1e-12f) return;
    SetRotation(LookRotation(forward, worldUp));
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("SetParent: '" + GetGameObject().GetName() +
                   "' cannot become a child of its own descendant");
        return;
    }
    // The world pose has to be read before Reparent, because afterwards the same getters go
    // through the new parent.
    const glm::vec3 position = GetPosition();
    const glm::quat rotation = GetRotation();
    const glm::vec3 scale = GetLossyScale();
    World::Current().Reparent(*this, parent);
    if (worldPositionStays) {
        SetRotation(rotation);
        SetPosition(position);
        glm::vec3 parentScale = _parent ? _parent->GetLossyScale() : glm::vec3(1.0f);
        // A zero axis in the parent's scale would divide by zero, so that axis keeps the world
        // value as its local scale. Otherwise a world scale of 6 under a parent of 2 becomes 3.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] == 0.0f) parentScale[i] = 1.0f;
        SetLocalScale(scale / parentScale);
    } else {
        MarkDirty();
    }
}

Transform* Transform::GetChild(int index) const {
    BS_ASSERT(index >= 0 && index < ChildCount());
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

// A root is looked up among its scene's roots. The result is 0 both for the first sibling and for
// an object without a scene.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* siblings = nullptr;
    std::vector<Transform*> roots;
    if (_parent) {
        siblings = &_parent->_children;
    } else {
        const Scene* scene = GetGameObject().GetScene();
        if (!scene) return 0;
        for (GameObject* g : scene->GetRootGameObjects()) roots.push_back(&g->GetTransform());
        siblings = &roots;
    }
    for (size_t i = 0; i < siblings->size(); ++i)
        if ((*siblings)[i] == this) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        // Removal comes before the clamp, so the index counts places in the shortened list: moving
        // A to 1 in [A, B, C] gives [B, A, C], and a huge index appends.
        list.erase(it);
        const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (_parent) {
        move(_parent->_children, this);
    } else if (Scene* scene = GetGameObject().GetScene()) {
        move(scene->_roots, &GetGameObject());
    }
}

// Walks one path segment per pass and takes the first child with a matching name, without
// backtracking: for "a/b" with two children called "a", only the first is searched for "b". An
// empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->GetGameObject().GetName() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself here; SetParent relies on the walk to reject cycles.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

} // namespace eng
