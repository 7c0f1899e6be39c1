#pragma once
// Relay<Args...>: a typed multicast event. Parts of the program add and remove listeners
// and dispatch it without knowing each other.
//
// Listener identity. Two listeners are equal when:
//   - AddListener(obj, &C::Method): the same object address (as a C*), the same class C and
//     the same member function (so a method bound on two different objects gives two
//     listeners; a derived object may register a method of its base);
//   - AddListener(&Function): the same free function;
//   - AddListener(owner, key, callable): the same owner address and the same key; the
//     callable itself takes no part (lambdas cannot be compared), so use one key per
//     purpose and owner.
// Every add refuses a listener equal to one already registered, permanent or one-shot.
//
// Dispatch order: permanent listeners from the most recently added to the first added,
// then one-shot listeners in the same order; each one-shot listener is removed before it
// is called. Dispatch is synchronous and re-entrant: a listener added during a dispatch is
// not called by that dispatch, a listener removed during a dispatch is not called after its
// removal (it may remove itself or others), and a listener may dispatch the relay again.
// In the steady state a dispatch allocates nothing; adding a listener allocates.
// WARNING: destroying a relay while it is dispatching is undefined; objects that own relays
// are destroyed at the end of the frame, outside any dispatch.
// NOTE: main thread only.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace relay_detail {
// The identity of a listener; see the rules at the top of this file.
struct ListenerId {
    const void* object = nullptr;
    const void* kind = nullptr;
    std::array<std::byte, 2 * sizeof(void*)> code{};
    bool operator==(const ListenerId&) const = default;
};

// One address per distinct listener signature, so method pointers of different classes
// never compare equal by accident.
template <class Tag>
inline constexpr char kKindTag = 0;

struct KeyedTag;

template <class Pointer>
ListenerId MakeId(const void* object, Pointer pointer) {
    static_assert(sizeof(Pointer) <= sizeof(ListenerId::code), "unsupported member pointer size");
    ListenerId id;
    id.object = object;
    id.kind = &kKindTag<Pointer>;
    std::memcpy(id.code.data(), &pointer, sizeof(Pointer));
    return id;
}
} // namespace relay_detail

template <class... Args>
class Relay {
    using ListenerId = relay_detail::ListenerId;

public:
    using Callback = std::function<void(Args...)>;
    // Keys for listeners given as callables; any value the owner chooses, e.g. StringToHash("Restore").
    using Key = std::uint64_t;

    Relay() = default;
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    Relay(Relay&&) noexcept = default;
    Relay& operator=(Relay&&) noexcept = default;

    // Adds a permanent listener: `method` called on `object`. Returns false for a duplicate.
    template <class T, class C, class... MArgs>
    requires std::is_convertible_v<T*, C*>
    bool AddListener(T* object, void (C::*method)(MArgs...)) {
        return AddMember(static_cast<C*>(object), method, false);
    }
    template <class T, class C, class... MArgs>
    requires std::is_convertible_v<const T*, const C*>
    bool AddListener(const T* object, void (C::*method)(MArgs...) const) {
        return AddMember(static_cast<const C*>(object), method, false);
    }
    // Adds a permanent listener that is a free function. Returns false for a duplicate.
    bool AddListener(void (*function)(Args...)) {
        return Add(relay_detail::MakeId(nullptr, function), Callback(function), false);
    }
    // Adds a permanent listener given as a callable, identified by (owner, key). Returns false
    // for a duplicate.
    bool AddListener(const void* owner, Key key, Callback callback) {
        return Add(KeyedId(owner, key), std::move(callback), false);
    }

    // The one-shot forms of AddListener: called by the next dispatch only, then removed.
    template <class T, class C, class... MArgs>
    requires std::is_convertible_v<T*, C*>
    bool AddOnce(T* object, void (C::*method)(MArgs...)) {
        return AddMember(static_cast<C*>(object), method, true);
    }
    template <class T, class C, class... MArgs>
    requires std::is_convertible_v<const T*, const C*>
    bool AddOnce(const T* object, void (C::*method)(MArgs...) const) {
        return AddMember(static_cast<const C*>(object), method, true);
    }
    bool AddOnce(void (*function)(Args...)) {
        return Add(relay_detail::MakeId(nullptr, function), Callback(function), true);
    }
    bool AddOnce(const void* owner, Key key, Callback callback) {
        return Add(KeyedId(owner, key), std::move(callback), true);
    }

    // Removes the first registered listener equal to the given one (permanent or one-shot).
    // Returns false, changing nothing, when there is none.
    template <class T, class C, class... MArgs>
    requires std::is_convertible_v<T*, C*>
    bool RemoveListener(T* object, void (C::*method)(MArgs...)) {
        return Remove(relay_detail::MakeId(static_cast<const void*>(static_cast<C*>(object)), method));
    }
    template <class T, class C, class... MArgs>
    requires std::is_convertible_v<const T*, const C*>
    bool RemoveListener(const T* object, void (C::*method)(MArgs...) const) {
        return Remove(relay_detail::MakeId(static_cast<const void*>(static_cast<const C*>(object)), method));
    }
    bool RemoveListener(void (*function)(Args...)) { return Remove(relay_detail::MakeId(nullptr, function)); }
    bool RemoveListener(const void* owner, Key key) { return Remove(KeyedId(owner, key)); }

    // Removes every listener bound to `object` (methods on it and callables it owns).
    void RemoveListenersOf(const void* object) {
        for (auto& entry : _entries)
            if (entry->live && entry->id.object == object) Kill(*entry);
        Compact();
    }

    // Removes every listener, permanent and one-shot.
    void RemoveAll() {
        for (auto& entry : _entries)
            if (entry->live) Kill(*entry);
        Compact();
    }

    // Calls the listeners in the order described at the top of this file.
    void Dispatch(Args... args) {
        // Entries are only appended while dispatching, so this bound leaves out listeners
        // added by the listeners.
        const std::size_t count = _entries.size();
        // Restores the depth even when a listener throws, so the relay stays usable.
        struct DepthScope {
            Relay& relay;
            explicit DepthScope(Relay& r) : relay(r) { ++relay._dispatchDepth; }
            ~DepthScope() {
                --relay._dispatchDepth;
                relay.Compact();
            }
        } scope(*this);
        for (int pass = 0; pass < 2; ++pass) {
            const bool once = pass == 1;
            for (std::size_t i = count; i-- > 0;) {
                // The entry is owned through a pointer, so it stays put if a listener adds
                // others and the vector grows under this call.
                Entry* entry = _entries[i].get();
                if (!entry->live || entry->once != once) continue;
                if (once) Kill(*entry);
                entry->callback(args...);
            }
        }
    }

    // Registered listeners, permanent and one-shot.
    int Count() const { return _liveCount; }
    bool HasListeners() const { return _liveCount > 0; }

private:
    static ListenerId KeyedId(const void* owner, Key key) {
        ListenerId id;
        id.object = owner;
        id.kind = &relay_detail::kKindTag<relay_detail::KeyedTag>;
        std::memcpy(id.code.data(), &key, sizeof(key));
        return id;
    }

    struct Entry {
        ListenerId id;
        Callback callback;
        bool once = false;
        bool live = true;
    };

    template <class C, class Method>
    bool AddMember(C* object, Method method, bool once) {
        static_assert(std::is_invocable_v<Method, C*, Args&...>,
                      "the method cannot take this relay's arguments");
        return Add(
            relay_detail::MakeId(static_cast<const void*>(object), method),
            [object, method](Args... args) { (object->*method)(args...); }, once);
    }

    bool Add(const ListenerId& id, Callback callback, bool once) {
        BS_ASSERT(callback);
        if (!callback || Find(id)) return false;
        _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(callback), once, true}));
        ++_liveCount;
        return true;
    }

    bool Remove(const ListenerId& id) {
        Entry* entry = Find(id);
        if (!entry) return false;
        Kill(*entry);
        Compact();
        return true;
    }

    Entry* Find(const ListenerId& id) const {
        for (const auto& entry : _entries)
            if (entry->live && entry->id == id) return entry.get();
        return nullptr;
    }

    void Kill(Entry& entry) {
        entry.live = false;
        --_liveCount;
    }

    // Drops dead entries, but never under a running dispatch, whose indices must stay valid.
    void Compact() {
        if (_dispatchDepth > 0) return;
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& entry) { return !entry->live; });
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    int _liveCount = 0;
    int _dispatchDepth = 0;
};

} // namespace eng
