#pragma once
// A scene object: a name, a layer, an activity flag, a Transform and further components.
// Objects are created through GameObject::Create (into the active scene) or by
// instantiating a Template, owned by the World, and deleted only by World::Destroy
// (deferred to the end of the frame) or when their scene unloads.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
public:
    // Creates an active object in the active scene (or under `parent`).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    // Activates or deactivates; the subtree's components get Awake/OnEnable or OnDisable
    // at once, parent before children, components in the order they were added.
    // Deactivation stops every routine owned by a component of the subtree.
    void SetActive(bool active);
    // True once Destroy has been called on it or an ancestor (it still exists this frame).
    bool IsDestroying() const { return _destroying; }

    // Adds a component. `init`, if given, runs before Awake (the place to set the fields a
    // designer would set), e.g. AddComponent<AutoRotate>([](AutoRotate& r) { r.speed = 90; }).
    template <class T, class Init>
    T& AddComponent(Init&& init);
    template <class T>
    T& AddComponent() {
        return AddComponent<T>([](T&) {});
    }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    size_t ComponentCount() const { return _components.size(); }
    Component& GetComponentAt(size_t index) const { return *_components[index]; }

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component, uint8_t hooks);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    Scene* _scene = nullptr;
    size_t _worldSlot = 0;
    Transform _transform;                                // also listed first in _components (not owned there)
    std::vector<std::unique_ptr<Component>> _components; // in order of addition, the Transform excluded
};

namespace detail {
template <class T>
constexpr uint8_t HookMask() {
    uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        bits |= Component::kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        bits |= Component::kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        bits |= Component::kHookLateUpdate;
    return bits;
}
} // namespace detail

template <class T, class Init>
T& GameObject::AddComponent(Init&& init) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto component = std::make_unique<T>();
    T& ref = *component;
    ref._gameObject = this;
    init(ref);
    AttachComponent(std::move(component), detail::HookMask<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform*>(&_transform);
    } else {
        for (const auto& c : _components)
            if (c)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    if (auto* t = dynamic_cast<T*>(const_cast<Transform*>(&_transform))) out.push_back(t);
    for (const auto& c : _components)
        if (c && !c->_destroying)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < _transform.ChildCount(); ++i)
        if (T* t = _transform.GetChild(i)->GetGameObject().GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (int i = 0; i < _transform.ChildCount(); ++i)
        _transform.GetChild(i)->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->GetParent())
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace eng
