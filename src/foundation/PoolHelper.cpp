/*
 * Turns a template or instance plus a Pool value into a pool name and passes the work to the
 * engine's PoolManager. The Spawn overloads fill in defaults and end in the last one, so naming
 * happens in one place.
 */
#include "foundation/PoolHelper.h"

#include "engine/core/PoolManager.h"

namespace {
// The names of the Pool values other than None (there are none yet).
std::string NameOf(Pool pool) { return pool == Pool::None ? "None" : std::to_string(static_cast<int>(pool)); }
} // namespace

std::string PoolHelper::SpawnPoolName(const eng::Template& obj, Pool pool) {
    return pool == Pool::None ? obj.GetName() : NameOf(pool);
}

// An explicit pool ignores the object's name, so spawn and despawn must be given the same Pool
// value to reach the same pool.
std::string PoolHelper::DespawnPoolName(const eng::GameObject& obj, Pool pool) {
    if (pool != Pool::None) return NameOf(pool);
    const std::string& name = obj.GetName();
    const size_t paren = name.find('(');
    // A "(" at index 0 would leave an empty name, so "(Clone)" is kept whole, while
    // "Arrow(Clone)(Clone)" becomes "Arrow".
    return paren != std::string::npos && paren > 0 ? name.substr(0, paren) : name;
}

// The quaternion takes w first, so 1, 0, 0, 0 is no rotation.
eng::Transform* PoolHelper::Spawn(const eng::Template& obj, Pool pool) {
    return Spawn(obj, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr, pool);
}

eng::Transform* PoolHelper::Spawn(const eng::Template& obj, eng::Transform* parent, Pool pool) {
    return Spawn(obj, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent, pool);
}

eng::Transform* PoolHelper::Spawn(const eng::Template& obj, const glm::vec3& position,
                                  const glm::quat& rotation, Pool pool) {
    return Spawn(obj, position, rotation, nullptr, pool);
}

eng::Transform* PoolHelper::Spawn(const eng::Template& obj, const glm::vec3& position,
                                  const glm::quat& rotation, eng::Transform* parent, Pool pool) {
    return eng::PoolManager::Spawn(SpawnPoolName(obj, pool), position, rotation, parent);
}

void PoolHelper::Despawn(eng::GameObject& obj, Pool pool) {
    eng::PoolManager::Despawn(DespawnPoolName(obj, pool), obj);
}
