#pragma once
// Named pools of template instances. Spawning takes an idle instance (or makes one),
// places it and activates it; despawning deactivates it and queues it again. Every
// component of the instance and its children that implements IPoolable hears about both.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Template;
class Transform;

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() = 0;
    virtual void OnDespawned() = 0;
};

class PoolManager {
public:
    // Creates (or keeps) the pool `name` of `templ`, with `preload` idle instances.
    static void CreatePool(const std::string& name, const Template& templ, int preload = 0);
    static bool HasPool(const std::string& name);
    // An instance from pool `name` (an unknown pool is logged and gives null).
    static Transform* Spawn(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Returns `instance` to pool `name`. False (logged) for an unknown pool or an instance
    // the pool did not make; despawning an idle instance again does nothing.
    static bool Despawn(const std::string& name, GameObject& instance);
    static int IdleCount(const std::string& name);
    // Forgets every pool (instances stay where they are).
    static void Clear();

private:
    struct Pool {
        const Template* templ = nullptr;
        std::deque<Ref<GameObject>> idle;
        std::vector<Ref<GameObject>> made;
    };
    static std::unordered_map<std::string, Pool>& Pools();
    static void Notify(GameObject& instance, bool spawned);
};

} // namespace eng
