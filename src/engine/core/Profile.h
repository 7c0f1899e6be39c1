#pragma once
// PROFILE_SCOPE("Battle.Step") marks a timed region. It compiles to nothing unless
// BS_PROFILE is defined, so hot paths may carry scopes freely. With BS_PROFILE, every
// scope adds its wall time and a count to a table kept per name (names are string
// literals); ProfileEntries() reads the table and ProfileReset() empties it. Only the thread
// that timed the first region is counted (the frame loop's); regions on worker threads are not.
#ifdef BS_PROFILE
#include <chrono>
#include <cstdint>
#include <vector>
namespace eng {
struct ProfileScope {
    explicit ProfileScope(const char* name);
    ~ProfileScope();
    const char* name;
    std::chrono::steady_clock::time_point start;
};
struct ProfileEntry {
    const char* name;
    double seconds;
    int64_t count;
};
// Enter and leave, for libraries that announce their regions by calls (nested, per thread).
void ProfileEnter(const char* name);
void ProfileLeave();
// Sorted by name.
std::vector<ProfileEntry> ProfileEntries();
void ProfileReset();
} // namespace eng
#define BS_PROFILE_CONCAT2(a, b) a##b
#define BS_PROFILE_CONCAT(a, b) BS_PROFILE_CONCAT2(a, b)
#define PROFILE_SCOPE(name) ::eng::ProfileScope BS_PROFILE_CONCAT(profileScope_, __LINE__)(name)
#else
#define PROFILE_SCOPE(name) ((void)0)
#endif
