#pragma once
// The one seeded random source of the game. Every draw maps the generator's raw bits
// by hand (no standard distributions, whose output differs between standard libraries),
// so a seed gives the same sequence on every platform and build.
// NOTE: main thread only; the state is process-wide.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

class Random {
public:
    // The complete generator state (xoshiro128**). Copy it out and back in to replay draws.
    struct State {
        std::uint32_t s[4];
        bool operator==(const State&) const = default;
    };

    // Restarts the sequence from a seed. Before the first call the source behaves as if seeded with 0.
    static void InitState(std::uint32_t seed);
    // The current state, for saving and later restoring with SetState.
    static State GetState();
    // Continues from a saved state. An all-zero state (never produced by the generator) is refused.
    static void SetState(const State& state);

    // The next raw 32 bits.
    static std::uint32_t NextUInt();
    // A uniform integer in [min, maxExclusive); returns min without drawing when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // A uniform float between the bounds, both included; the bounds may come in either order.
    static float Range(float min, float maxInclusive);
    // A uniform float in [0, 1], both ends included.
    static float Value();
    // A uniform point inside or on the circle of radius 1.
    static glm::vec2 InsideUnitCircle();
    // A uniform point inside or on the sphere of radius 1.
    static glm::vec3 InsideUnitSphere();
    // A uniform direction: a point on the sphere of radius 1.
    static glm::vec3 OnUnitSphere();
};

} // namespace eng
