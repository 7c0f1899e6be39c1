#pragma once
// PROFILE_SCOPE("Battle.Step") marks a timed region. It compiles to nothing unless
// BS_PROFILE is defined, so hot paths may carry scopes freely.
#ifdef BS_PROFILE
#include <chrono>
namespace eng {
struct ProfileScope {
    explicit ProfileScope(const char* name);
    ~ProfileScope();
    const char* name;
    std::chrono::steady_clock::time_point start;
};
} // namespace eng
#define BS_PROFILE_CONCAT2(a, b) a##b
#define BS_PROFILE_CONCAT(a, b) BS_PROFILE_CONCAT2(a, b)
#define PROFILE_SCOPE(name) ::eng::ProfileScope BS_PROFILE_CONCAT(profileScope_, __LINE__)(name)
#else
#define PROFILE_SCOPE(name) ((void)0)
#endif
