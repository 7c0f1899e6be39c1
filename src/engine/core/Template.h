#pragma once
// Templates ("prefabs"): registered factories that build an object hierarchy, with an
// identity (pools key on it) and data that callers read before instantiating
// (a unit's clearance radius, say).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class GameObject;
class Transform;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(uint32_t id, std::string name, Builder builder, std::any data)
        : _id(id), _name(std::move(name)), _builder(std::move(builder)), _data(std::move(data)) {}

    uint32_t Id() const { return _id; }
    const std::string& GetName() const { return _name; }
    // The data registered with the template; null when it holds no T.
    template <class T>
    const T* Data() const {
        return std::any_cast<T>(&_data);
    }

    // Builds an instance named "<name>(Clone)" under `parent` (null: a root of the active
    // scene) at a world position and rotation. The hierarchy is built inactive and
    // activated once complete, so every Awake sees the finished instance. A builder that
    // wants an inactive instance sets activeOnInstantiate = false on the template.
    GameObject& Instantiate(const glm::vec3& position = glm::vec3(0.0f),
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                            Transform* parent = nullptr) const;
    GameObject& Instantiate(Transform* parent) const;

    bool activeOnInstantiate = true;

private:
    uint32_t _id;
    std::string _name;
    Builder _builder;
    std::any _data;
};

// All templates of the run, by name. Templates live until the process ends.
class TemplateRegistry {
public:
    // Registers (or replaces, keeping the identity) the template called `name`.
    static Template& Register(std::string name, Template::Builder builder, std::any data = {});
    // The template called `name`, or null.
    static const Template* Find(const std::string& name);
    static const std::vector<std::unique_ptr<Template>>& All();
};

} // namespace eng
