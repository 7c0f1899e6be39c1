/*
 * Builds object hierarchies from registered builder functions and keeps the registrations in one
 * process-wide list. Lookups scan that list by name, so a name appears in it once, and registering
 * it again overwrites the entry in place.
 */
#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {
namespace {
std::vector<std::unique_ptr<Template>>& Templates() {
    static std::vector<std::unique_ptr<Template>> all;
    return all;
}
} // namespace

GameObject& Template::Instantiate(const glm::vec3& position, const glm::quat& rotation,
                                  Transform* parent) const {
    GameObject& root = GameObject::Create(_name + "(Clone)", parent);
    // Components attached while the root is inactive are not awakened, so the builder can finish
    // the hierarchy before SetActive(true) runs their Awake.
    root.SetActive(false);
    Transform& t = root.GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    if (_builder) _builder(root);
    if (activeOnInstantiate) root.SetActive(true);
    return root;
}

GameObject& Template::Instantiate(Transform* parent) const {
    return Instantiate(parent ? parent->GetPosition() : glm::vec3(0.0f),
                       parent ? parent->GetRotation() : glm::quat(1, 0, 0, 0), parent);
}

// Replacing assigns into the existing object, so pointers to it stay valid and see the new
// builder, but activeOnInstantiate is back to true.
Template& TemplateRegistry::Register(std::string name, Template::Builder builder, std::any data) {
    for (auto& t : Templates())
        if (t->GetName() == name) {
            *t = Template(t->Id(), std::move(name), std::move(builder), std::move(data));
            return *t;
        }
    // Ids start at 1 and stay unique because entries are not removed: after two registrations the
    // next gets 3.
    const uint32_t id = static_cast<uint32_t>(Templates().size()) + 1;
    Templates().push_back(
        std::make_unique<Template>(id, std::move(name), std::move(builder), std::move(data)));
    return *Templates().back();
}

const Template* TemplateRegistry::Find(const std::string& name) {
    for (auto& t : Templates())
        if (t->GetName() == name) return t.get();
    return nullptr;
}

const std::vector<std::unique_ptr<Template>>& TemplateRegistry::All() { return Templates(); }

} // namespace eng
