#pragma once
// The World owns every scene object and drives one frame at a time:
//
//   1. clocks advance (real delta clamped to MaximumDeltaTime, scaled by TimeScale)
//   2. input: Input::BeginFrame()
//   3. start flush (Start of components enabled since the last flush)
//   4. zero or more physics steps, each: FixedUpdate hooks → systems' FixedStep (the physics
//      step) → systems' AfterFixedStep (contact notifications) → WaitForFixedUpdate routines
//   5. start flush, then Update hooks
//   6. routines (next frame, seconds, real-time seconds, conditions)
//   7. tweens, then systems' Update
//   8. LateUpdate hooks
//   9. systems' Cameras, then systems' Render
//  10. end-of-frame routines
//  11. deferred destroys (OnDisable, OnDestroy, deletion), repeated until none is pending
//  12. scene loads due this frame
//
// Exactly one World is current at a time (the application's, or a test's).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

class RoutineScheduler;

// A subsystem hooked into the frame (physics, animation, rendering, audio ...). Phases
// are called in ascending `order`; all default to nothing.
class IWorldSystem {
public:
    virtual ~IWorldSystem() = default;
    virtual int Order() const { return 0; }
    virtual void FixedStep(float fixedDeltaTime) {}
    virtual void AfterFixedStep() {}
    virtual void Update() {}
    virtual void Cameras() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // Called when the world is torn down, before its objects are deleted.
    virtual void Shutdown() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world. Asserts (and would crash) when none exists.
    static World& Current();
    static bool HasCurrent();

    // Runs one frame of the given real duration (see the order above).
    void Frame(double unscaledDeltaSeconds);

    // Deferred destroy: the object (with its subtree) or component stays usable until the
    // end of this frame, then OnDisable/OnDestroy run and it is deleted. Calling it again
    // is harmless. With `delaySeconds` > 0 the destroy happens at the end of the first frame
    // at which that much game time has passed.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component);
    // Deletes now, running OnDisable/OnDestroy first. For teardown and scene unloads;
    // not safe on an object whose hooks are on the stack.
    void DestroyImmediate(GameObject& object);
    // Runs the pending deferred destroys now (tests and tooling).
    void FlushDestroys();

    // Sends the application notifications to woken components on active objects.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    // OnApplicationQuit to everyone, then every object is destroyed (OnDisable, OnDestroy).
    void NotifyApplicationQuit();
    bool IsQuitting() const { return _quitting; }

    // First / number of components of type T on active objects in the loaded scenes
    // (the persistent scene included), scenes in load order, roots in order, depth first.
    template <class T>
    T* FindFirstObjectOfType() const;
    template <class T>
    int CountObjectsOfType() const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const;

    void AddSystem(IWorldSystem& system);
    void RemoveSystem(IWorldSystem& system);

    RoutineScheduler& Routines() { return *_routines; }
    size_t ObjectCount() const { return _objects.size(); }
    bool InFrame() const { return _inFrame; }
    // Distinguishes runs: every World gets a new serial number.
    uint64_t Serial() const { return _serial; }

    // ---- used by GameObject, Component and SceneManager ----
    GameObject& CreateObject(std::string name, Transform* parent);
    void OnComponentAttached(Component& component);
    void SetObjectActive(GameObject& object, bool active);
    void SetComponentEnabled(Component& component, bool enabled);
    void Reparent(Transform& child, Transform* parent);
    void MoveToPersistentScene(GameObject& object);
    Scene& ActiveScene() { return *_activeScene; }
    Scene& PersistentScene() { return *_persistentScene; }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    void RegisterScene(int buildIndex, std::string name, SceneManager::Builder builder);
    bool HasScene(int buildIndex) const;
    int SceneCountInBuildSettings() const { return static_cast<int>(_sceneBuilders.size()); }
    std::shared_ptr<AsyncOperation> StartSceneLoad(int buildIndex, bool immediate);

private:
    enum List { kUpdate, kFixedUpdate, kLateUpdate };
    struct SceneEntry {
        std::string name;
        SceneManager::Builder builder;
        bool registered = false;
    };
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        bool immediate;
        int framesWaited = 0;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double dueTime;
    };

    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void JoinLists(Component& c);
    void LeaveLists(Component& c);
    void FlushStarts();
    void RunList(List list);
    void CompactLists();
    void FixedSteps();
    const std::vector<IWorldSystem*>& SystemsSnapshot();
    void ProcessDestroys();
    void DeleteObject(GameObject& object);
    void DestroyHooks(GameObject& object);
    void ProcessSceneLoads();
    void ActivateScene(int buildIndex);
    void UnloadScene(Scene& scene);
    template <class F>
    void ForEachActiveObject(F&& f) const;
    template <class F>
    static void VisitActive(GameObject& object, F& f);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<Scene>> _scenes; // [0] is the persistent scene
    Scene* _persistentScene = nullptr;
    Scene* _activeScene = nullptr;
    std::vector<SceneEntry> _sceneBuilders;
    std::vector<PendingLoad> _pendingLoads;

    std::vector<Component*> _lists[3];
    bool _listsDirty[3] = {false, false, false};
    int _iterating = 0;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<IWorldSystem*> _systems;
    std::vector<IWorldSystem*> _systemsSnapshot; // the systems a phase walks (see SystemsSnapshot)
    bool _inFrame = false;
    bool _quitting = false;
    World* _previous = nullptr;
    uint64_t _serial = 0;
};

template <class F>
void World::VisitActive(GameObject& object, F& f) {
    if (!object.IsActiveInHierarchy()) return;
    if (!f(object)) return;
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) VisitActive(t.GetChild(i)->GetGameObject(), f);
}

template <class F>
void World::ForEachActiveObject(F&& f) const {
    // f(object) returns whether to go on into that object's children.
    for (const auto& scene : _scenes)
        for (GameObject* root : scene->_roots) VisitActive(*root, f);
}

template <class T>
T* World::FindFirstObjectOfType() const {
    T* found = nullptr;
    ForEachActiveObject([&](GameObject& o) {
        if (found) return false;
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
    ForEachActiveObject([&](GameObject& o) {
        o.GetComponents<T>(out);
        return true;
    });
}

template <class T>
int World::CountObjectsOfType() const {
    std::vector<T*> all;
    FindObjectsOfType(all);
    return static_cast<int>(all.size());
}

// Shorthands on the current world.
inline void Destroy(GameObject& object, float delaySeconds = 0) {
    World::Current().Destroy(object, delaySeconds);
}
inline void Destroy(Component& component) { World::Current().Destroy(component); }
template <class T>
T* FindFirstObjectOfType() {
    return World::Current().FindFirstObjectOfType<T>();
}

} // namespace eng
