/*
 * Owns the game objects and scenes and drives them through each frame. A component is awakened
 * when its object first becomes active, then enabled, queued for Start, and only after Start put
 * in the update lists its hooks ask for. Hooks may create, disable or destroy things while lists
 * are being walked, so removals leave null slots, destruction and scene loads are queued to the
 * end of the frame, and pending work is held through Ref, which is checked before use. Creating a
 * World makes it the current one and resets the shared clock, tweens and input.
 */
#include "engine/core/World.h"

#include "engine/core/Profile.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {
World* g_current = nullptr;

// Lists parents before their children. The result is a snapshot of raw pointers and does not
// follow later changes to the hierarchy.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) CollectSubtree(t.GetChild(i)->GetGameObject(), out);
}

void SetSceneRecursive(GameObject& object, Scene* scene, void (*set)(GameObject&, Scene*)) {
    set(object, scene);
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) SetSceneRecursive(t.GetChild(i)->GetGameObject(), scene, set);
}
} // namespace

World::World() : _routines(std::make_unique<RoutineScheduler>()) {
    static uint64_t serials = 0;
    _serial = ++serials;
    // Worlds nest: the destructor puts the previous one back as current.
    _previous = g_current;
    g_current = this;
    Time::S() = Time::State{};
    TweenManager::KillAll(); // tweens belong to the run that made them
    Input::Reset();
    // The persistent scene has to be the first entry: ActivateScene unloads and drops everything
    // from index 1 up.
    auto persistent = std::make_unique<Scene>();
    persistent->_name = "DontDestroyOnLoad";
    _persistentScene = persistent.get();
    _scenes.push_back(std::move(persistent));
    auto untitled = std::make_unique<Scene>();
    untitled->_name = "Untitled";
    _activeScene = untitled.get();
    _scenes.push_back(std::move(untitled));
}

World::~World() {
    TweenManager::KillAll();
    // Iterates over a copy, so a system may remove itself from the list during Shutdown.
    for (IWorldSystem* s : std::vector<IWorldSystem*>(_systems)) s->Shutdown();
    // Reverse order leaves the persistent scene for last, so its objects outlive those of the
    // other scenes. This World is still current while the OnDestroy hooks run.
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) UnloadScene(**it);
    _routines->StopAll();
    _objects.clear();
    g_current = _previous;
}

World& World::Current() {
    BS_ASSERT(g_current != nullptr);
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& object = *owned;
    // The object remembers its index in _objects, which lets DeleteObject remove it without a
    // search.
    object._worldSlot = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        object._scene = parent->GetGameObject()._scene;
        // Linking directly, without MarkReparented, is enough for a new transform: it has its own
        // fresh stamp, and its initial _aboveCheckedAt matches no epoch, so the first read looks
        // up the chain.
        parent->_children.push_back(&object._transform);
        object._transform._parent = parent;
        object._activeInHierarchy = parent->GetGameObject()._activeInHierarchy;
    } else {
        object._scene = _activeScene;
        _activeScene->_roots.push_back(&object);
        object._activeInHierarchy = true;
    }
    return object;
}

void World::OnComponentAttached(Component& c) {
    GameObject& object = *c._gameObject;
    if (!object._activeInHierarchy) return; // woken on first activation
    // Set before the call, so that an Awake which switches its object off and on again is not run
    // a second time by Activate.
    c._awake = true;
    c.Awake();
    // Awake may have deactivated the object, disabled or destroyed the component, or already
    // caused it to be enabled, so all of this is checked afresh.
    if (object._activeInHierarchy && c._enabled && !c._enabledActive && !c._destroying) EnableComponent(c);
}

void World::SetObjectActive(GameObject& object, bool active) {
    if (object._activeSelf == active) return;
    object._activeSelf = active;
    const Transform* parent = object._transform._parent;
    // An object is active in the hierarchy only if its own flag and those of all its ancestors are
    // set. Under an inactive parent only _activeSelf changes here, and no hooks run until the
    // parent is activated.
    const bool now = active && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (now == object._activeInHierarchy) return;
    if (now)
        Activate(object);
    else
        Deactivate(object);
}

// Wakes and enables the object's own components before going down to the children, so a parent's
// Awake runs before its child's. Loops use indices because hooks may add components or children
// and reallocate the vectors; a component attached by a hook is already awake and enabled when the
// loop gets to it.
void World::Activate(GameObject& object) {
    object._activeInHierarchy = true;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._destroying) continue;
        if (!c._awake) {
            c._awake = true;
            c.Awake();
            // A hook has switched the object off again, and Deactivate has already dealt with what
            // was enabled so far, so going on would enable components of an inactive object.
            if (!object._activeInHierarchy) return;
        }
        if (c._enabled && !c._enabledActive) {
            EnableComponent(c);
            if (!object._activeInHierarchy) return;
        }
    }
    for (size_t i = 0; i < object._transform._children.size(); ++i) {
        GameObject& child = object._transform._children[i]->GetGameObject();
        // A child whose own flag is off stays inactive along with its subtree, and one that a hook
        // already activated is not activated twice.
        if (child._activeSelf && !child._activeInHierarchy) Activate(child);
        if (!object._activeInHierarchy) return;
    }
}

void World::Deactivate(GameObject& object) {
    // Cleared first, so that components attached from an OnDisable hook are not awakened.
    object._activeInHierarchy = false;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._enabledActive) DisableComponent(c);
        // Routines end when the object is deactivated. Disabling just the component, through
        // SetComponentEnabled, leaves them running.
        if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->RunningRoutineCount() > 0)
            _routines->StopAllOf(*b);
    }
    for (size_t i = 0; i < object._transform._children.size(); ++i) {
        GameObject& child = object._transform._children[i]->GetGameObject();
        if (child._activeInHierarchy) Deactivate(child);
    }
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (&c == &c._gameObject->_transform) return; // a Transform is always enabled
    if (c._enabled == enabled) return;
    // The wish is stored even while the object is inactive; Activate reads it later and enables
    // the component then.
    c._enabled = enabled;
    if (!c._awake || !c._gameObject->_activeInHierarchy || c._destroying) return;
    if (enabled)
        EnableComponent(c);
    else
        DisableComponent(c);
}

void World::EnableComponent(Component& c) {
    // Set before OnEnable, so that a component which disables itself in there goes through
    // DisableComponent like any other.
    c._enabledActive = true;
    c.OnEnable();
    if (!c._enabledActive) return; // disabled again from inside OnEnable
    if (!c._started) {
        // The flag keeps a component from entering the queue twice when it is disabled and enabled
        // again before its Start. Until Start has run it is in no update list.
        if (!c._wantsStart) {
            c._wantsStart = true;
            _startQueue.emplace_back(&c);
        }
    } else {
        JoinLists(c);
    }
}

void World::DisableComponent(Component& c) {
    if (!c._enabledActive) return;
    c._enabledActive = false;
    // Leaving the lists comes before the hook, so nothing that OnDisable sets off can update the
    // component again.
    LeaveLists(c);
    c.OnDisable();
}

void World::JoinLists(Component& c) {
    for (int i = 0; i < 3; ++i) {
        // Bit i of _hooks asks for list i. A slot of 0 or more means the component is already in
        // that list, so joining twice is harmless.
        if (!(c._hooks & (1 << i)) || c._listSlot[i] >= 0) continue;
        c._listSlot[i] = static_cast<int32_t>(_lists[i].size());
        _lists[i].push_back(&c);
    }
}

void World::LeaveLists(Component& c) {
    for (int i = 0; i < 3; ++i) {
        if (c._listSlot[i] < 0) continue;
        // The entry is blanked instead of erased, because a RunList further up the stack may be
        // walking this list by index.
        _lists[i][static_cast<size_t>(c._listSlot[i])] = nullptr;
        c._listSlot[i] = -1;
        _listsDirty[i] = true;
    }
    if (_iterating == 0) CompactLists();
}

// Closes the gaps while keeping the order: [A, null, C] becomes [A, C], and C's slot changes from
// 2 to 1. Must run only while no list is being walked, since it shifts entries.
void World::CompactLists() {
    for (int i = 0; i < 3; ++i) {
        if (!_listsDirty[i]) continue;
        auto& list = _lists[i];
        size_t out = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            if (!list[k]) continue;
            list[out] = list[k];
            list[out]->_listSlot[i] = static_cast<int32_t>(out);
            ++out;
        }
        list.resize(out);
        _listsDirty[i] = false;
    }
}

void World::FlushStarts() {
    // Start may create or enable more components, which land in the emptied queue; the outer loop
    // goes on until none are left, so they start in the same flush.
    while (!_startQueue.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(_startQueue);
        for (const Ref<Component>& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even when Start is then skipped, so a component that was disabled in the
            // meantime can queue again when it is next enabled.
            c->_wantsStart = false;
            if (c->_started || !c->_enabledActive || c->_destroying) continue;
            // Set before the call, so that being disabled and enabled inside Start joins the lists
            // directly and does not queue a second Start.
            c->_started = true;
            c->Start();
            if (c->_enabledActive) JoinLists(*c);
        }
    }
}

void World::RunList(List list) {
    ++_iterating;
    auto& items = _lists[list];
    // The count is fixed up front, so components that join during the pass are first called in the
    // next one. That includes one disabled and re-enabled during the pass, because it gets a new
    // slot at the end.
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        if (!c) continue;
        switch (list) {
            case kUpdate:
                c->Update();
                break;
            case kFixedUpdate:
                c->FixedUpdate();
                break;
            case kLateUpdate:
                c->LateUpdate();
                break;
        }
    }
    // Passes can nest, so only the outermost one closes the gaps.
    if (--_iterating == 0) CompactLists();
}

// Moves the child between sibling or root lists, then updates its scene and active state. The
// local pose is left alone; Transform::SetParent restores the world pose afterwards if asked to.
// The caller must have ruled out cycles.
void World::Reparent(Transform& child, Transform* parent) {
    GameObject& object = child.GetGameObject();
    if (Transform* old = child._parent) {
        auto& siblings = old->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &child));
    } else if (object._scene) {
        auto& roots = object._scene->_roots;
        roots.erase(std::find(roots.begin(), roots.end(), &object));
    }
    child._parent = parent;
    // Without this the subtree would go on using world values cached under the old parent.
    child.MarkReparented();
    // An object that loses its parent becomes a root of the scene it is already in, not of the
    // active scene.
    Scene* scene = parent ? parent->GetGameObject()._scene : object._scene;
    if (parent)
        parent->_children.push_back(&child);
    else
        scene->_roots.push_back(&object);
    if (scene != object._scene)
        SetSceneRecursive(object, scene, [](GameObject& o, Scene* s) { o._scene = s; });
    // The active state comes last, because Activate and Deactivate run hooks, and those should see
    // the finished hierarchy.
    const bool now = object._activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (now != object._activeInHierarchy) {
        if (now)
            Activate(object);
        else
            Deactivate(object);
    }
}

void World::MoveToPersistentScene(GameObject& object) {
    // The whole hierarchy moves, starting from its root, even when a child is passed, since a
    // child shares its root's scene.
    GameObject& root = object.GetTransform().GetRoot()->GetGameObject();
    if (root._scene == _persistentScene) return;
    if (root._scene) {
        auto& roots = root._scene->_roots;
        roots.erase(std::find(roots.begin(), roots.end(), &root));
    }
    _persistentScene->_roots.push_back(&root);
    SetSceneRecursive(root, _persistentScene, [](GameObject& o, Scene* s) { o._scene = s; });
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        // The due time is in game time, so a delayed destroy also waits while the time scale is 0.
        // Until it is due, the object is not marked as destroying.
        _delayedDestroys.push_back({Ref<GameObject>(&object), Time::TimeAsDouble() + delaySeconds});
        return;
    }
    if (object._destroying) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // The whole subtree is marked but only its top is queued, so destroying a descendant
    // afterwards does nothing. A descendant queued earlier stays in the queue, and its Ref is
    // checked there.
    for (GameObject* g : subtree) g->_destroying = true;
    _destroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (&component == &component._gameObject->_transform) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    if (component._destroying) return;
    component._destroying = true;
    _destroyComponents.emplace_back(&component);
}

// Works in two passes: first everything in the subtree is disabled and its routines stopped, then
// OnDestroy runs on each component that was awake. The objects still exist afterwards;
// DeleteObject frees them.
void World::DestroyHooks(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Ref<Component>> woken;
    for (GameObject* g : subtree) {
        g->_destroying = true;
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component& c = *g->_components[i];
            if (c._enabledActive) DisableComponent(c);
            if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->RunningRoutineCount() > 0)
                _routines->StopAllOf(*b);
            if (c._awake) woken.emplace_back(&c);
        }
        g->_activeInHierarchy = false;
    }
    // OnDestroy may delete other components from this list, so each one is resolved again just
    // before its call.
    for (const Ref<Component>& ref : woken) {
        Component* c = ref.Get();
        if (!c) continue;
        c->_destroying = true;
        c->_awake = false; // OnDestroy runs once
        c->OnDestroy();
    }
}

void World::DeleteObject(GameObject& object) {
    // Children first, so every deletion leaves a consistent hierarchy.
    while (!object._transform._children.empty())
        DeleteObject(object._transform._children.back()->GetGameObject());
    // The update lists hold raw pointers, so the components must be out of them before they are
    // freed.
    for (auto& c : object._components) LeaveLists(*c);
    if (Transform* parent = object._transform._parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object._transform));
    } else if (object._scene) {
        auto& roots = object._scene->_roots;
        roots.erase(std::find(roots.begin(), roots.end(), &object));
    }
    const size_t slot = object._worldSlot;
    std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
    // The last object fills the gap: deleting slot 1 of 5 moves the object from slot 4 to slot 1
    // and updates its index.
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_worldSlot = slot;
    }
    _objects.pop_back();
    // Freed only now, when no child, sibling, root or world list refers to the object any more.
    owned.reset();
}

void World::DestroyImmediate(GameObject& object) {
    // A hook may already have deleted the object, so it is resolved again before deletion.
    Ref<GameObject> ref(&object);
    DestroyHooks(object);
    if (GameObject* g = ref.Get()) DeleteObject(*g);
}

void World::ProcessDestroys() {
    if (!_delayedDestroys.empty()) {
        const double now = Time::TimeAsDouble();
        for (size_t i = 0; i < _delayedDestroys.size();) {
            DelayedDestroy& d = _delayedDestroys[i];
            // The tolerance lets a destroy go through when rounding leaves the clock a hair short
            // of the due time. Entries whose object is already gone are dropped as well.
            if (!d.object || d.dueTime <= now + 1e-6) {
                if (GameObject* g = d.object.Get()) Destroy(*g);
                // The last entry takes this place, and i does not advance, so that entry is
                // examined next.
                _delayedDestroys[i] = std::move(_delayedDestroys.back());
                _delayedDestroys.pop_back();
            } else {
                ++i;
            }
        }
    }
    // OnDisable and OnDestroy hooks may queue more destroys, so this repeats until both queues
    // stay empty. Swapping the queues out lets the hooks append without disturbing the loops.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(_destroyComponents);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->_enabledActive) DisableComponent(*c);
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->RunningRoutineCount() > 0)
                _routines->StopAllOf(*b);
            if (c->_awake) {
                c->_awake = false;
                c->OnDestroy();
            }
            // The component may have been freed by its own OnDestroy, for instance through
            // DestroyImmediate on its object.
            if (!ref) continue;
            GameObject& owner = *c->_gameObject;
            LeaveLists(*c);
            // Searched for only after the hooks, since they may have changed the owner's component
            // list.
            auto it = std::find_if(owner._components.begin(), owner._components.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it != owner._components.end()) owner._components.erase(it);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(_destroyObjects);
        // All hooks run before any deletion, so an OnDestroy can still reach the other objects of
        // the same batch.
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* g = ref.Get()) DestroyHooks(*g);
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* g = ref.Get()) DeleteObject(*g);
    }
}

void World::FlushDestroys() { ProcessDestroys(); }

// ---------------------------------------------------------------- frame

void World::AddSystem(IWorldSystem& system) {
    if (std::find(_systems.begin(), _systems.end(), &system) != _systems.end()) return;
    _systems.push_back(&system);
    // The sort is stable, so systems with equal Order() run in the order they were added.
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](const IWorldSystem* a, const IWorldSystem* b) { return a->Order() < b->Order(); });
}

void World::RemoveSystem(IWorldSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

const std::vector<IWorldSystem*>& World::SystemsSnapshot() {
    // A copy, so systems may be added or removed during a phase; reused, so a frame allocates nothing.
    _systemsSnapshot = _systems;
    // Each call overwrites the same buffer, so it must not be called again while a loop over its
    // result is running. A system removed during a phase still gets that phase's call.
    return _systemsSnapshot;
}

// Takes as many whole steps as the gathered game time allows and keeps the rest: 0.05 gathered
// with a step of 0.02 gives two steps and leaves 0.01. The margin of 1e-9 keeps a step from
// slipping to the next frame through rounding.
void World::FixedSteps() {
    Time::State& s = Time::S();
    while (s.fixedDeltaTime > 0 && s.accumulator + 1e-9 >= s.fixedDeltaTime) {
        // A copy, so that changing the fixed step in FixedUpdate does not alter the length of the
        // step being taken; it applies from the next pass of the loop.
        const float step = s.fixedDeltaTime;
        s.accumulator -= step;
        s.fixedTime += step;
        ++s.fixedStepCount;
        s.inFixedStep = true;
        {
            PROFILE_SCOPE("World.FixedUpdate");
            RunList(kFixedUpdate);
        }
        for (IWorldSystem* sys : SystemsSnapshot()) sys->FixedStep(step);
        for (IWorldSystem* sys : SystemsSnapshot()) sys->AfterFixedStep();
        {
            PROFILE_SCOPE("World.FixedRoutines");
            _routines->AfterFixedStep();
        }
        s.inFixedStep = false;
    }
}

void World::Frame(double unscaledDeltaSeconds) {
    BS_ASSERT(!_inFrame);
    // A frame started from inside a hook is refused, as it would advance the clock and process
    // destroys under code that is still running.
    if (_inFrame) return;
    _inFrame = true;
    Time::State& s = Time::S();
    const double real = std::max(0.0, unscaledDeltaSeconds);
    ++s.frameCount;
    s.unscaledDeltaTime = real;
    s.unscaledTime += real;
    // The clamp comes before the scale: a real delta of 0.5 with a maximum of 0.25 and a time
    // scale of 2 advances game time by 0.5. It also limits how many physics steps a slow frame can
    // cause, while the unscaled clock takes the full delta.
    s.deltaTime = std::min(real, static_cast<double>(s.maximumDeltaTime)) * s.timeScale;
    s.time += s.deltaTime;
    // No step is due while the fixed step is 0, and none piles up for later either.
    if (s.fixedDeltaTime > 0)
        s.accumulator += s.deltaTime;
    else
        s.accumulator = 0;

    Input::BeginFrame();
    FlushStarts();
    FixedSteps();
    // Repeated so that components created during the physics steps get their Start before this
    // frame's Update. Those created from Update onwards wait for the next frame, LateUpdate
    // included.
    FlushStarts();
    {
        PROFILE_SCOPE("World.Update");
        RunList(kUpdate);
    }
    {
        PROFILE_SCOPE("World.Routines");
        _routines->AfterUpdate();
    }
    {
        PROFILE_SCOPE("World.Tweens");
        TweenManager::Update(static_cast<float>(s.deltaTime), static_cast<float>(real));
    }
    for (IWorldSystem* sys : SystemsSnapshot()) sys->Update();
    {
        PROFILE_SCOPE("World.LateUpdate");
        RunList(kLateUpdate);
    }
    for (IWorldSystem* sys : SystemsSnapshot()) sys->Cameras();
    for (IWorldSystem* sys : SystemsSnapshot()) sys->Render();
    _routines->EndOfFrame();
    for (IWorldSystem* sys : SystemsSnapshot()) sys->EndOfFrame();
    {
        PROFILE_SCOPE("World.Destroys");
        // Destroyed objects are still there for this frame's late update and rendering; they go
        // only here, when no update list is being walked.
        ProcessDestroys();
    }
    // Comes last because a load unloads whole scenes, including the objects that asked for it.
    ProcessSceneLoads();
    _inFrame = false;
}

// ---------------------------------------------------------------- application notifications

namespace {
// Gathers all awake components on active objects first and calls them afterwards, because a
// callback may change the hierarchy. Those deleted by an earlier callback are skipped, while those
// created meanwhile are not notified.
template <class F>
void NotifyAll(const std::vector<std::unique_ptr<Scene>>& scenes, F&& f) {
    std::vector<Ref<Component>> targets;
    std::vector<GameObject*> subtree;
    for (const auto& scene : scenes)
        for (GameObject* root : scene->GetRootGameObjects()) {
            subtree.clear();
            CollectSubtree(*root, subtree);
            for (GameObject* g : subtree) {
                if (!g->IsActiveInHierarchy()) continue;
                for (size_t i = 0; i < g->ComponentCount(); ++i)
                    if (g->GetComponentAt(i).IsAwake()) targets.emplace_back(&g->GetComponentAt(i));
            }
        }
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.Get()) f(*c);
}
} // namespace

void World::NotifyApplicationPause(bool paused) {
    NotifyAll(_scenes, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::NotifyApplicationFocus(bool focused) {
    NotifyAll(_scenes, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::NotifyApplicationQuit() {
    if (_quitting) return;
    // Set before the callbacks, so that a quit raised from within OnApplicationQuit does not start
    // over.
    _quitting = true;
    NotifyAll(_scenes, [](Component& c) { c.OnApplicationQuit(); });
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) UnloadScene(**it);
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneManager::Builder builder) {
    BS_ASSERT(buildIndex >= 0);
    if (buildIndex < 0) return;
    // Indices may be registered in any order and leave gaps, which HasScene detects through the
    // registered flag. Registering an index again replaces its entry.
    if (static_cast<size_t>(buildIndex) >= _sceneBuilders.size())
        _sceneBuilders.resize(static_cast<size_t>(buildIndex) + 1);
    _sceneBuilders[static_cast<size_t>(buildIndex)] = SceneEntry{std::move(name), std::move(builder), true};
}

bool World::HasScene(int buildIndex) const {
    return buildIndex >= 0 && static_cast<size_t>(buildIndex) < _sceneBuilders.size() &&
           _sceneBuilders[static_cast<size_t>(buildIndex)].registered;
}

// Only queues the load. Even an immediate one takes effect when ProcessSceneLoads runs at the end
// of the frame, so the calling code finishes in the old scene. Returns null for an unregistered
// index.
std::shared_ptr<AsyncOperation> World::StartSceneLoad(int buildIndex, bool immediate) {
    if (!HasScene(buildIndex)) {
        Log::Error("scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    _pendingLoads.push_back(PendingLoad{buildIndex, op, immediate});
    return op;
}

void World::ProcessSceneLoads() {
    if (_pendingLoads.empty()) return;
    std::vector<PendingLoad> pending;
    // Taken out first, because scene hooks, builders and completion callbacks may request further
    // loads while this loop runs.
    pending.swap(_pendingLoads);
    std::vector<PendingLoad> keep;
    for (PendingLoad& load : pending) {
        AsyncOperation& op = *load.op;
        if (!load.immediate) {
            // Reading the scene is simulated over three frames: 0.3, 0.6, then 0.9, where a
            // held-back load waits until its activation is allowed.
            if (load.framesWaited < 3) {
                ++load.framesWaited;
                op.progress = 0.3f * static_cast<float>(load.framesWaited);
                // Assigned directly because 0.3f * 3 gives 0.90000004, which does not compare
                // equal to 0.9f. Activation comes on the fourth pass at the earliest.
                if (load.framesWaited == 3) op.progress = 0.9f;
                keep.push_back(load);
                continue;
            }
            if (!op.allowSceneActivation) {
                keep.push_back(load);
                continue;
            }
        }
        ActivateScene(load.buildIndex);
        // Both fields are set before the callback, so it sees a finished operation.
        op.progress = 1.0f;
        op.isDone = true;
        if (op.completed) op.completed();
    }
    // Loads requested while activating go after the ones still waiting.
    keep.insert(keep.end(), std::make_move_iterator(_pendingLoads.begin()),
                std::make_move_iterator(_pendingLoads.end()));
    _pendingLoads.swap(keep);
}

void World::UnloadScene(Scene& scene) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* g : scene._roots) roots.emplace_back(g);
    // Hooks run for every root before the first deletion, so objects of the same scene can still
    // reach each other in OnDestroy. The Scene object itself remains.
    for (const auto& r : roots)
        if (GameObject* g = r.Get()) DestroyHooks(*g);
    for (const auto& r : roots)
        if (GameObject* g = r.Get()) DeleteObject(*g);
    scene._loaded = false;
}

// Expects an index that HasScene has accepted, since it indexes the builder table without
// checking.
void World::ActivateScene(int buildIndex) {
    // Unload every loaded scene but the persistent one.
    for (size_t i = _scenes.size(); i-- > 1;) UnloadScene(*_scenes[i]);
    _scenes.resize(1);
    auto scene = std::make_unique<Scene>();
    scene->_buildIndex = buildIndex;
    scene->_name = _sceneBuilders[static_cast<size_t>(buildIndex)].name;
    // Must be set before the builder runs, because CreateObject puts parentless objects into the
    // active scene.
    _activeScene = scene.get();
    _scenes.push_back(std::move(scene));
    if (const auto& build = _sceneBuilders[static_cast<size_t>(buildIndex)].builder) build(*_activeScene);
}

} // namespace eng
