#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// SplitMix64 spreads a small seed over the whole state, as the xoshiro authors recommend.
constexpr Random::State SeededState(std::uint32_t seed) {
    std::uint64_t x = seed;
    Random::State state{};
    for (int i = 0; i < 4; i += 2) {
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        state.s[i] = static_cast<std::uint32_t>(z);
        state.s[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) state.s[0] = 1;
    return state;
}

constinit Random::State g_state = SeededState(0);

// A uniform float in [-1, 1] for the rejection samplers.
float SignedValue() { return Random::Value() * 2.0f - 1.0f; }

} // namespace

void Random::InitState(std::uint32_t seed) { g_state = SeededState(seed); }

Random::State Random::GetState() { return g_state; }

void Random::SetState(const State& state) {
    const bool allZero = (state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0;
    BS_ASSERT(!allZero);
    if (allZero) return;
    g_state = state;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t* s = g_state.s;
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float maxInclusive) {
    const double t = Value();
    // In double so that bounds far apart (up to the whole float range) cannot overflow.
    const double value = static_cast<double>(min) + (static_cast<double>(maxInclusive) - min) * t;
    const double lo = std::fmin(min, maxInclusive);
    const double hi = std::fmax(min, maxInclusive);
    return static_cast<float>(std::fmin(std::fmax(value, lo), hi));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(SignedValue(), SignedValue());
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(SignedValue(), SignedValue(), SignedValue());
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p(SignedValue(), SignedValue(), SignedValue());
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points near the centre are rejected too: their direction would be badly rounded.
        if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
    }
}

} // namespace eng
