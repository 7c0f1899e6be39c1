#pragma once
// Components: the pieces of behaviour a GameObject carries, and the notifications
// the engine sends them. The order is fixed and tested (tests/engine/core):
//
//   Awake        once, when the component first finds itself active in the hierarchy
//                (at AddComponent on an active object, or when its object is first
//                activated); disabled components are woken too.
//   OnEnable     after Awake, and each time it becomes enabled and active in the hierarchy.
//   Start        once, before its first FixedUpdate or Update, on a frame where it is
//                enabled and active. A component added during a frame starts at the next
//                start flush (before the next physics steps or the next Update).
//   FixedUpdate  every physics step (zero or more per frame), before the physics step.
//   Update       every frame; LateUpdate after all Updates, routines and tweens.
//   OnDisable    when it stops being enabled and active (also just before OnDestroy).
//   OnDestroy    when it is deleted, at the end of the frame of the Destroy call; only for
//                components that were woken.
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit — to woken components on
//                active objects.
//
// Overrides of the hooks must be public (the engine inspects which ones a type overrides).
// Every hook runs on the main thread. Destroying or deactivating anything from inside a
// hook is safe: destroys are deferred, and deactivation takes effect immediately but the
// lists being walked skip what left them.
#include <cstdint>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class World;
struct Collision;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    // The enabled flag set by the owner; meaningful together with the object's activity.
    bool IsEnabled() const { return _enabled; }
    // Enables or disables the component, firing OnEnable/OnDisable when its activity changes.
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return _awake; }
    bool IsStarted() const { return _started; }

    // Convenience lookups on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // Contact-begin notifications, sent at the end of the physics step by the physics layer.
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    // Sent by a particle system on this object when it stops (if asked to call back).
    virtual void OnParticleSystemStopped() {}

    // Which per-frame hooks the concrete type overrides (computed at AddComponent so the
    // world only walks components that do something each frame).
    enum HookBits : uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4 };

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _wantsStart = false;    // queued for the next start flush
    bool _enabledActive = false; // OnEnable has run without a matching OnDisable
    bool _destroying = false;
    uint8_t _hooks = 0;
    int32_t _listSlot[3] = {-1, -1, -1}; // index in the world's update lists
};

} // namespace eng
