#pragma once
// Recycled records for tween callbacks whose state would not fit std::function's inline
// buffer: the callbacks capture one pointer to a record instead of the state itself, and
// the last of them (OnKill) returns it. Records live as long as the process and are reset
// on release. Main thread only, like the tweens that use them.
#include <memory>
#include <vector>

template <class T>
class CallbackRecords {
public:
    // A record in its default state.
    static T* Acquire() {
        Pool& pool = Get();
        if (pool.free.empty()) {
            pool.all.push_back(std::make_unique<T>());
            return pool.all.back().get();
        }
        T* record = pool.free.back();
        pool.free.pop_back();
        return record;
    }

    // Resets the record (dropping what it holds) and makes it available again.
    static void Release(T* record) {
        if (!record) return;
        *record = T{};
        Get().free.push_back(record);
    }

private:
    struct Pool {
        std::vector<std::unique_ptr<T>> all;
        std::vector<T*> free;
    };

    static Pool& Get() {
        static Pool pool;
        return pool;
    }
};
