#pragma once
// The game's own template-keyed pool for hit effects and thrown projectiles: a queue of
// idle instances per template, grown by one instance only when every instance is in use.
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class SimplePool {
public:
    class Pool {
    public:
        Pool(const eng::Template& templ, int initialCapacity);
        int StackCount() const { return static_cast<int>(_inactive.size()); }

    private:
        friend class SimplePool;
        std::deque<eng::Ref<eng::GameObject>> _inactive;
        // What this pool instantiates, kept for the record. Spawn instantiates the template
        // it is handed (same identity), never this pointer, which a later World may outlive.
        [[maybe_unused]] const eng::Template* _template;
    };

    // Added to every instance a pool creates; points back to its pool.
    class PoolMember : public eng::Behaviour {
    public:
        std::shared_ptr<Pool> myPool;
    };

    // An instance of `templ` at a world pose, active or not: a queued one if any is still
    // alive (instances destroyed while queued are skipped), else a new one.
    static eng::GameObject* Spawn(const eng::Template* templ, const glm::vec3& position,
                                  const glm::quat& rotation, bool isActive);
    static eng::GameObject* Spawn(const eng::Template* templ) {
        return Spawn(templ, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), true);
    }
    // Spawns active and returns the instance's component of type C (null if it has none).
    template <class C>
    static C* Spawn(const eng::Template* templ, const glm::vec3& position = glm::vec3(0.0f),
                    const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        eng::GameObject* g = Spawn(templ, position, rotation, true);
        return g ? g->GetComponent<C>() : nullptr;
    }
    // Puts `obj` back in its pool (deactivated). An object no pool made is destroyed; a
    // missing object or a second despawn is ignored.
    static void Despawn(eng::GameObject* obj);
    // Creates `qty` idle instances at the origin.
    static std::vector<eng::GameObject*> Preload(const eng::Template* templ, int qty);
    // Destroys the queued instances of `templ` and forgets its pool; instances in use stay.
    static void ClearAllPoolType(const eng::Template* templ);
    static int GetStackCount(const eng::Template* templ);
    // Forgets every pool; queued instances stay in the scene, inactive, never reused.
    static void ClearPool();

private:
    static constexpr int DEFAULT_POOL_SIZE = 3;
    using PoolMap = std::map<uint32_t, std::shared_ptr<Pool>>; // by template identity
    static std::unique_ptr<PoolMap>& Pools();
    static Pool& EnsurePool(const eng::Template& templ, int capacity);
};
