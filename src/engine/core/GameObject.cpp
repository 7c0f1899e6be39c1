/*
 * Passes object creation, activation and component attachment on to the current World, while the
 * object itself owns its added components and checks its layer.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    // The Transform is a member that never goes through AttachComponent, so its owner and its
    // woken and started flags are set here.
    _transform._gameObject = this;
    _transform._awake = true;
    _transform._started = true;
}

GameObject::~GameObject() {
    while (!_components.empty()) _components.pop_back(); // newest first; the Transform goes last
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
    BS_ASSERT(layer >= 0 && layer < 32);
    if (layer < 0 || layer >= 32) return;
    _layer = layer;
}

void GameObject::SetActive(bool active) { World::Current().SetObjectActive(*this, active); }

void GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t hooks) {
    Component& c = *component;
    c._hooks = hooks;
    _components.push_back(std::move(component));
    World::Current().OnComponentAttached(c);
}

// Each slot must be back at -1, meaning the component has left the world's update lists, before it
// is deleted.
Component::~Component() { BS_ASSERT(_listSlot[0] < 0 && _listSlot[1] < 0 && _listSlot[2] < 0); }

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

void Component::SetEnabled(bool enabled) { World::Current().SetComponentEnabled(*this, enabled); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->IsActiveInHierarchy(); }

} // namespace eng
