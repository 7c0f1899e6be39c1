#pragma once
// Singleton components.
//   Singleton<T>            app-wide manager: found in the loaded scenes or created on first
//                           access, always persistent across scene loads; answers null from
//                           the quit notification on.
//   SingletonDestroy<T>     scene-scoped: found or created, not persistent.
//   ZelSingletonDestroy<T>  the same, deriving from ZelBehaviour (see ZelBehaviour.h).
//   SingletonDontDestroy<T> found or created; a created one is persistent.
// A subclass that overrides Awake (the creation hook) or OnApplicationQuit (the quit hook)
// calls the base version as its own order requires.
#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

template <class T>
class Singleton : public eng::Behaviour {
public:
    // The registered instance: found in the loaded scenes, or created as
    // "(singleton) <type name>" on first access. Null (with a warning) once quitting.
    static T* Instance();

protected:
    // Registers this object's T and makes the object persistent.
    void Awake() override;
    // From now on Instance answers null for this T.
    void OnApplicationQuit() override;
    // Set once the application started quitting; belongs to the run (World) it was set in.
    static bool ApplicationIsQuitting() {
        return _quitting && eng::World::HasCurrent() && _quitWorld == eng::World::Current().Serial();
    }

private:
    static inline eng::Ref<T> _instance;
    static inline std::recursive_mutex _lock; // re-entrant: T's creation hook runs inside it
    static inline bool _quitting = false;
    static inline uint64_t _quitWorld = 0;
};

template <class T>
T* Singleton<T>::Instance() {
    if (ApplicationIsQuitting()) {
        eng::Log::Warning("[Singleton] Instance '" + eng::TypeName<T>() +
                          "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    if (!eng::World::HasCurrent()) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!_instance) {
        eng::World& world = eng::World::Current();
        _instance = world.FindFirstObjectOfType<T>();
        if (T* found = _instance.Get()) eng::DontDestroyOnLoad(found->GetGameObject());
        if (world.CountObjectsOfType<T>() > 1) {
            eng::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening the scene might fix it.");
        } else if (!_instance && !ApplicationIsQuitting()) {
            eng::GameObject& object = eng::GameObject::Create();
            T& created = object.AddComponent<T>();
            _instance = &created;
            object.SetName("(singleton) " + eng::TypeName<T>());
            eng::DontDestroyOnLoad(object);
        }
    }
    return _instance.Get();
}

template <class T>
void Singleton<T>::Awake() {
    _instance = GetComponent<T>();
    if (T* self = _instance.Get()) eng::DontDestroyOnLoad(self->GetGameObject());
}

template <class T>
void Singleton<T>::OnApplicationQuit() {
    _quitting = true;
    _quitWorld = eng::World::Current().Serial();
}

// Shared body of the scene-scoped singletons; Base is the component base they derive from.
template <class T, class Base, bool PersistCreated>
class SceneSingleton : public Base {
public:
    // Found in the loaded scenes, else created on a new object.
    static T* Instance() {
        if (!_instance && eng::World::HasCurrent()) {
            _instance = eng::World::Current().FindFirstObjectOfType<T>();
            if (!_instance) {
                eng::GameObject& object = eng::GameObject::Create();
                _instance = &object.AddComponent<T>();
                if (PersistCreated) eng::DontDestroyOnLoad(object);
            }
        }
        return _instance.Get();
    }
    static void SetInstance(T* value) { _instance = value; }

protected:
    void Awake() override { _instance = this->template GetComponent<T>(); }

private:
    static inline eng::Ref<T> _instance;
};

template <class T>
class SingletonDestroy : public SceneSingleton<T, eng::Behaviour, false> {};

template <class T>
class SingletonDontDestroy : public SceneSingleton<T, eng::Behaviour, true> {
protected:
    void Awake() override {} // no creation hook: an instance placed in a scene is found by Instance
};
