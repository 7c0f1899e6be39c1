/*
 * With BS_PROFILE defined, sums wall time and hits per region name in one mutex-guarded table.
 * Scope objects and enter/leave pairs both end in Add, and the thread check drops regions from
 * other threads before they reach the lock.
 */
#include "engine/core/Profile.h"

#ifdef BS_PROFILE
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

namespace eng {
namespace {
struct Table {
    std::mutex lock;
    std::vector<ProfileEntry> entries;
};
Table& T() {
    static Table t;
    return t;
}

// Only the thread that first timed a region is counted (the frame loop's): regions entered
// on the worker pool would overlap the pass that started them and fight over the lock.
bool OnProfiledThread() {
    static const std::thread::id owner = std::this_thread::get_id();
    return std::this_thread::get_id() == owner;
}

void Add(const char* name, double s) {
    Table& t = T();
    std::lock_guard<std::mutex> guard(t.lock);
    // The pointer test is a shortcut; strcmp joins equal names stored at different addresses.
    for (ProfileEntry& e : t.entries)
        if (e.name == name || std::strcmp(e.name, name) == 0) {
            e.seconds += s;
            ++e.count;
            return;
        }
    // Keeps the pointer, not a copy, so the name must outlive the table entry.
    t.entries.push_back({name, s, 1});
}

struct Open {
    const char* name;
    std::chrono::steady_clock::time_point start;
};
thread_local std::vector<Open> open;
} // namespace

ProfileScope::ProfileScope(const char* n)
    : name(OnProfiledThread() ? n : nullptr), start(std::chrono::steady_clock::now()) {}

ProfileScope::~ProfileScope() {
    if (name) Add(name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void ProfileEnter(const char* name) {
    if (OnProfiledThread()) open.push_back({name, std::chrono::steady_clock::now()});
}

void ProfileLeave() {
    if (open.empty() || !OnProfiledThread()) return;
    const Open o = open.back();
    open.pop_back();
    // Nested time counts in both regions: 5 ms around an inner 2 ms adds 5 to the outer name and 2
    // to the inner.
    Add(o.name, std::chrono::duration<double>(std::chrono::steady_clock::now() - o.start).count());
}

std::vector<ProfileEntry> ProfileEntries() {
    Table& t = T();
    std::lock_guard<std::mutex> guard(t.lock);
    std::vector<ProfileEntry> out = t.entries;
    std::sort(out.begin(), out.end(),
              [](const ProfileEntry& a, const ProfileEntry& b) { return std::string_view(a.name) < b.name; });
    return out;
}

void ProfileReset() {
    Table& t = T();
    std::lock_guard<std::mutex> guard(t.lock);
    // Regions still open keep their start and add their full time afterwards.
    t.entries.clear();
}
} // namespace eng
#endif
