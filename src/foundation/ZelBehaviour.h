#pragma once
// The common base of the game's components: cached access to the app-wide managers and
// to the own transform, and the hooks the object-pool manager calls on spawn/despawn.
#include "engine/core/Behaviour.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Transform.h"
#include "foundation/Singleton.h"

class GameManager;
class EventGlobalManager;
class ConfigManager;

class ZelBehaviour : public eng::Behaviour, public eng::IPoolable {
public:
    // The component's own transform (cached).
    eng::Transform& Transform() {
        if (eng::Transform* t = _privateTransform.Get()) return *t;
        _privateTransform = &GetTransform();
        return GetTransform();
    }
    // The app-wide managers, looked up again whenever the cached one has been destroyed.
    // Null once the application is quitting. (Templates so this header does not need the
    // managers' definitions; callers include the manager they use.)
    template <class M = GameManager>
    M* Gm() {
        return Cached(_gameManager);
    }
    template <class M = EventGlobalManager>
    M* Evm() {
        return Cached(_eventGlobalManager);
    }
    template <class M = ConfigManager>
    M* Cfg() {
        return Cached(_cfg);
    }

    // Called by the object-pool manager when the instance leaves / re-enters its pool.
    void OnSpawned() override {}
    void OnDespawned() override {}

private:
    template <class M>
    static M* Cached(eng::Ref<M>& cache) {
        if (M* m = cache.Get()) return m;
        M* m = Singleton<M>::Instance();
        cache = eng::Ref<M>(m);
        return m;
    }

    eng::Ref<ConfigManager> _cfg;
    eng::Ref<GameManager> _gameManager;
    eng::Ref<EventGlobalManager> _eventGlobalManager;
    eng::Ref<eng::Transform> _privateTransform;
};
