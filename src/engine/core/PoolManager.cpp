/*
 * Reuses template instances through named pools held in one static map. A pool keeps two lists of
 * references: `made` records what it created and decides whether Despawn accepts an object, while
 * `idle` is the queue that Spawn draws from. CreatePool has to run before Spawn or Despawn can
 * succeed for a name.
 */
#include "engine/core/PoolManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace eng {

std::unordered_map<std::string, PoolManager::Pool>& PoolManager::Pools() {
    static std::unordered_map<std::string, Pool> pools;
    return pools;
}

void PoolManager::CreatePool(const std::string& name, const Template& templ, int preload) {
    // A second call for the same name swaps the template and adds `preload` more idle instances to
    // those already there. Only the template's address is kept, so it must outlive its use by the
    // pool.
    Pool& pool = Pools()[name];
    pool.templ = &templ;
    for (int i = 0; i < preload; ++i) {
        GameObject& g = templ.Instantiate();
        g.SetActive(false);
        pool.made.emplace_back(&g);
        pool.idle.emplace_back(&g);
    }
}

bool PoolManager::HasPool(const std::string& name) { return Pools().count(name) != 0; }

void PoolManager::Notify(GameObject& instance, bool spawned) {
    std::vector<Component*> components;
    instance.GetComponentsInChildren<Component>(components, true);
    for (Component* c : components)
        if (auto* p = dynamic_cast<IPoolable*>(c)) spawned ? p->OnSpawned() : p->OnDespawned();
}

Transform* PoolManager::Spawn(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                              Transform* parent) {
    auto it = Pools().find(name);
    if (it == Pools().end()) {
        Log::Error("no pool named '" + name + "'");
        return nullptr;
    }
    Pool& pool = it->second;
    GameObject* instance = nullptr;
    // References that yield null are dropped on the way, and the longest idle instance that
    // remains is taken.
    while (!pool.idle.empty() && !instance) {
        instance = pool.idle.front().Get();
        pool.idle.pop_front();
    }
    if (!instance) {
        instance = &pool.templ->Instantiate(position, rotation, parent);
        // Null references are pruned only here, just before `made` grows, so they do not pile up.
        pool.made.erase(std::remove_if(pool.made.begin(), pool.made.end(), [](const auto& r) { return !r; }),
                        pool.made.end());
        pool.made.emplace_back(instance);
    } else {
        Transform& t = instance->GetTransform();
        if (t.GetParent() != parent) t.SetParent(parent, false);
        // Placed before activation, so nothing that runs on activation sees the old position.
        t.SetPositionAndRotation(position, rotation);
        instance->SetActive(true);
    }
    Notify(*instance, true);
    return &instance->GetTransform();
}

bool PoolManager::Despawn(const std::string& name, GameObject& instance) {
    auto it = Pools().find(name);
    if (it == Pools().end()) {
        Log::Error("no pool named '" + name + "' to take back '" + instance.GetName() + "'");
        return false;
    }
    Pool& pool = it->second;
    const Ref<GameObject> ref(&instance);
    if (std::find(pool.made.begin(), pool.made.end(), ref) == pool.made.end()) {
        Log::Error("'" + instance.GetName() + "' was not made by pool '" + name + "'");
        return false;
    }
    // Queued twice, one object would be handed out by two Spawn calls.
    if (std::find(pool.idle.begin(), pool.idle.end(), ref) != pool.idle.end()) return true;
    // The hooks run while the object has not yet been deactivated; Spawn likewise activates first
    // and notifies last.
    Notify(instance, false);
    instance.SetActive(false);
    pool.idle.push_back(ref);
    return true;
}

int PoolManager::IdleCount(const std::string& name) {
    auto it = Pools().find(name);
    return it == Pools().end() ? 0 : static_cast<int>(it->second.idle.size());
}

void PoolManager::Clear() { Pools().clear(); }

} // namespace eng
