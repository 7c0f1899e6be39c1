#pragma once
// What surrounds the battlefield's ground, for the eye only (no colliders): rolling hills
// from the ground's edge out to the fog, and low-poly rocks, trees and a fence around the
// flat play area. Each kind is one shared mesh and material, so it is drawn as a single
// instanced batch however many copies stand; nothing is placed on the flat ground inside
// the fence, where the fighters are placed and fight.
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Transform;
}

namespace Scenery {
// Half size of the square the fence runs around (inside the flat play area's edge).
constexpr float kFenceHalfSize = 20.5f;
// The hills' outer half size: well inside the fog's end, so they fade into the horizon.
constexpr float kHillsHalfSize = 170.0f;

// The props' places (x, z) by kind, the same on every build (no draw from the game's random
// source, which the battles' replays depend on).
struct Layout {
    std::vector<glm::vec2> rocks, trees, fencePosts;
};
Layout Places();

// Builds the hills and the props under a "Scenery" object parented to `parent`.
void Build(eng::Transform* parent = nullptr);
} // namespace Scenery
