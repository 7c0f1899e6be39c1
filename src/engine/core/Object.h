#pragma once
// Base of every engine object that scripts may hold a handle to (scene objects and
// their components), and the liveness-checked handle `Ref<T>`.
//
// Every live Object owns one slot of a process-wide registry: an index plus a
// generation, index 0 meaning null. A `Ref<T>` remembers the slot it was made from;
// once the object is deleted the slot's generation moves on and the Ref reads as
// empty. "Is it still alive" is therefore one test everywhere: `if (ref)`.
//
// NOTE: destroying through the World is deferred to the end of the frame; a Ref stays
// valid until then (see World::Destroy).
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace eng {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    friend bool operator==(ObjectId a, ObjectId b) {
        return a.index == b.index && a.generation == b.generation;
    }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetId() const { return _id; }
    // True while the object exists; false for a null id or a deleted object.
    static bool IsAlive(ObjectId id);
    // The object registered under `id`, or null once it is gone.
    static Object* Resolve(ObjectId id);
    // Number of live objects in the process (diagnostics and leak tests).
    static size_t LiveCount();

private:
    ObjectId _id;
};

// A handle that reads as empty once its target is deleted.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->GetId() : ObjectId{}), _ptr(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null when it never existed or has been deleted.
    T* Get() const { return (_ptr && Object::IsAlive(_id)) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId _id;
    T* _ptr = nullptr;
};

// Liveness test for a raw pointer that might be stale or null; only valid for pointers
// that were live when taken in this frame. Prefer holding a Ref.
template <class T>
bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

} // namespace eng
