#pragma once
// The level the navigation tests walk on: a flat 40 x 40 m floor (x and z in [-20, 20])
// with a 4 x 2 x 6 m obstacle block in the middle, a 30 degree ramp up to a 2 m platform
// and a 60 degree ramp up to a 3 m platform that nothing can reach.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace navtest {

struct TriangleSoup {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;

    // A flat four-cornered face, wound so that it faces `outward`.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& outward) {
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, d);
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // A floor at height y over [x0, x1] x [z0, z1], facing up.
    void AddFloor(float x0, float x1, float z0, float z1, float y) {
        AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {0, 1, 0});
    }

    // A closed box facing outward.
    void AddBox(const glm::vec3& center, const glm::vec3& size) {
        const glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
        AddQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {0, 1, 0});
        AddQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {0, -1, 0});
        for (float x : {lo.x, hi.x})
            AddQuad({x, lo.y, lo.z}, {x, hi.y, lo.z}, {x, hi.y, hi.z}, {x, lo.y, hi.z},
                    {x == lo.x ? -1.0f : 1.0f, 0, 0});
        for (float z : {lo.z, hi.z})
            AddQuad({lo.x, lo.y, z}, {hi.x, lo.y, z}, {hi.x, hi.y, z}, {lo.x, hi.y, z},
                    {0, 0, z == lo.z ? -1.0f : 1.0f});
    }

    // A slope over [z0, z1] rising along +x from (x0, 0) to (x1, rise), facing up.
    void AddRamp(float x0, float x1, float z0, float z1, float rise) {
        AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, rise, z1}, {x1, rise, z0}, {0, 1, 0});
    }
};

// Footprint of the obstacle block on the floor.
inline constexpr float kBlockHalfX = 2.0f;
inline constexpr float kBlockHalfZ = 3.0f;
inline constexpr float kBlockHeight = 2.0f;

// Ramps and their platforms, all over z in [10, 14].
inline constexpr float kRampZ0 = 10.0f, kRampZ1 = 14.0f;
inline constexpr float kGentleX0 = 8.0f, kGentleRise = 2.0f;          // 30 degrees
inline constexpr float kSteepX0 = -12.0f, kSteepRise = 3.0f;          // 60 degrees
inline const float kGentleX1 = kGentleX0 + kGentleRise / 0.57735027f; // rise / tan 30
inline const float kSteepX1 = kSteepX0 + kSteepRise / 1.7320508f;     // rise / tan 60

inline TriangleSoup MakeLevel() {
    TriangleSoup soup;
    soup.AddFloor(-20, 20, -20, 20, 0);
    soup.AddBox({0, kBlockHeight * 0.5f, 0}, {2 * kBlockHalfX, kBlockHeight, 2 * kBlockHalfZ});
    soup.AddRamp(kGentleX0, kGentleX1, kRampZ0, kRampZ1, kGentleRise);
    soup.AddBox({kGentleX1 + 2, kGentleRise * 0.5f, 12}, {4, kGentleRise, 4});
    soup.AddRamp(kSteepX0, kSteepX1, kRampZ0, kRampZ1, kSteepRise);
    soup.AddBox({kSteepX1 + 2, kSteepRise * 0.5f, 12}, {4, kSteepRise, 4});
    return soup;
}

// Whether (x, z) lies inside the obstacle block's footprint.
inline bool InsideBlock(const glm::vec3& p) {
    return std::abs(p.x) < kBlockHalfX && std::abs(p.z) < kBlockHalfZ;
}

} // namespace navtest
