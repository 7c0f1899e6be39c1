/*
 * Hands out shared wait objects: a duration is rounded to a hundredth of a second, and that key
 * finds or creates the map entry whose reference is returned.
 */
#include "foundation/Yielders.h"

#include <cfenv>
#include <cmath>

namespace {
std::map<float, eng::WaitForSeconds>& TimeInterval() {
    static std::map<float, eng::WaitForSeconds> cache;
    return cache;
}
} // namespace

float Yielders::Key(float seconds) {
    // std::nearbyint rounds with the current mode, ties to even by default; make it explicit.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double hundredths = std::nearbyint(static_cast<double>(seconds) * 100.0);
    // The rounding mode belongs to the whole thread, so the caller's mode is put back.
    std::fesetround(previous);
    return static_cast<float>(hundredths / 100.0);
}

const eng::WaitForSeconds& Yielders::Get(float seconds) {
    const float key = Key(seconds);
    // Entries are never erased and std::map keeps its nodes in place, so references handed out
    // earlier survive later insertions.
    auto [it, inserted] = TimeInterval().try_emplace(key, eng::WaitForSeconds{key});
    return it->second;
}

const eng::WaitForEndOfFrame& Yielders::EndOffFrame() {
    static const eng::WaitForEndOfFrame wait;
    return wait;
}

size_t Yielders::CachedCount() { return TimeInterval().size(); }
