#pragma once
// A thin front to the engine's named object pools. A pool is named after the Pool value,
// or, for Pool::None, after the template (spawn) or the instance's name up to its first
// "(" (despawn: Blood(Clone) goes back to the pool Blood).
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

enum class Pool { None = 0 };

class PoolHelper {
public:
    static eng::Transform* Spawn(const eng::Template& obj, Pool pool);
    static eng::Transform* Spawn(const eng::Template& obj, eng::Transform* parent, Pool pool);
    static eng::Transform* Spawn(const eng::Template& obj, const glm::vec3& position,
                                 const glm::quat& rotation, Pool pool);
    static eng::Transform* Spawn(const eng::Template& obj, const glm::vec3& position,
                                 const glm::quat& rotation, eng::Transform* parent, Pool pool);
    static void Despawn(eng::GameObject& obj, Pool pool);

    static std::string SpawnPoolName(const eng::Template& obj, Pool pool);
    static std::string DespawnPoolName(const eng::GameObject& obj, Pool pool);
};
