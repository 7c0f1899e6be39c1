/*
 * Keeps a map from template id to a shared Pool whose queue holds idle instances. Spawn takes from
 * the front and Despawn appends to the back, finding the queue through the PoolMember put on each
 * instance at creation. Spawn and Preload create a missing pool on demand.
 */
#include "foundation/SimplePool.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

SimplePool::Pool::Pool(const eng::Template& templ, int initialCapacity) : _template(&templ) {
    (void)initialCapacity; // a deque reserves nothing; the figure is kept for the record
}

std::unique_ptr<SimplePool::PoolMap>& SimplePool::Pools() {
    static std::unique_ptr<PoolMap> pools;
    return pools;
}

SimplePool::Pool& SimplePool::EnsurePool(const eng::Template& templ, int capacity) {
    if (!Pools()) Pools() = std::make_unique<PoolMap>();
    auto& slot = (*Pools())[templ.Id()];
    // Capacity counts only on the call that creates the pool; an existing one is returned
    // unchanged.
    if (!slot) slot = std::make_shared<Pool>(templ, capacity);
    return *slot;
}

eng::GameObject* SimplePool::Spawn(const eng::Template* templ, const glm::vec3& position,
                                   const glm::quat& rotation, bool isActive) {
    BS_ASSERT(templ != nullptr);
    if (!templ) return nullptr;
    Pool& pool = EnsurePool(*templ, DEFAULT_POOL_SIZE);
    eng::GameObject* instance = nullptr;
    // Queue entries can outlive their objects: with a destroyed instance ahead of a live one, both
    // entries are popped and the live one is used.
    while (!instance && !pool._inactive.empty()) {
        instance = pool._inactive.front().Get();
        pool._inactive.pop_front();
    }
    if (!instance) {
        instance = &templ->Instantiate(position, rotation);
        // Sharing ownership keeps the Pool valid for instances still in use after its map entry is
        // erased.
        std::shared_ptr<Pool> shared = (*Pools())[templ->Id()];
        instance->AddComponent<PoolMember>([&](PoolMember& m) { m.myPool = shared; });
    }
    eng::Transform& t = instance->GetTransform();
    // The pose is set before activation so a reused instance does not wake where it was last
    // despawned.
    t.SetPosition(position);
    t.SetRotation(rotation);
    instance->SetActive(isActive);
    return instance;
}

void SimplePool::Despawn(eng::GameObject* obj) {
    if (!obj || obj->IsDestroying()) return;
    PoolMember* member = obj->GetComponent<PoolMember>();
    if (!member || !member->myPool) {
        eng::Destroy(*obj);
        return;
    }
    // An inactive object counts as already queued; queuing it twice would let two spawns hand out
    // the same instance.
    if (!obj->IsActiveSelf()) return;
    obj->SetActive(false);
    member->myPool->_inactive.emplace_back(obj);
}

std::vector<eng::GameObject*> SimplePool::Preload(const eng::Template* templ, int qty) {
    std::vector<eng::GameObject*> made;
    if (!templ) return made;
    Pool& pool = EnsurePool(*templ, qty);
    std::shared_ptr<Pool> shared = (*Pools())[templ->Id()];
    // Each call adds qty more: two calls with 3 leave 6 queued if none is spawned between them.
    for (int i = 0; i < qty; ++i) {
        eng::GameObject& g = templ->Instantiate();
        g.AddComponent<PoolMember>([&](PoolMember& m) { m.myPool = shared; });
        g.SetActive(false);
        pool._inactive.emplace_back(&g);
        made.push_back(&g);
    }
    return made;
}

void SimplePool::ClearAllPoolType(const eng::Template* templ) {
    if (!templ) return;
    if (!Pools()) {
        eng::Log::Info("pool null");
        // The lookup below dereferences the map, so an empty one must exist.
        Pools() = std::make_unique<PoolMap>();
    }
    auto it = Pools()->find(templ->Id());
    if (it == Pools()->end()) {
        eng::Log::Info("not ct,eturn");
        return;
    }
    for (const auto& ref : it->second->_inactive)
        if (eng::GameObject* g = ref.Get()) eng::Destroy(*g);
    // Instances in use may still share this Pool, so its queue is emptied rather than left to die
    // with the map entry.
    it->second->_inactive.clear();
    Pools()->erase(it);
}

// Counts queue entries, including those whose instance has since been destroyed.
int SimplePool::GetStackCount(const eng::Template* templ) {
    if (!templ || !Pools()) return 0;
    auto it = Pools()->find(templ->Id());
    return it == Pools()->end() ? 0 : it->second->StackCount();
}

void SimplePool::ClearPool() {
    if (Pools()) Pools()->clear();
}
