#pragma once
// The key and chest pictures of the interface, drawn from the toolkit's shapes in the game's
// look (look.md); the coin and the gift box are RewardTemplates'. Each is built under `parent`,
// centred at `at`, `size` canvas units across, takes no touches, and returns its root.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng {
class Image;
class Transform;
} // namespace eng

struct RewardIcons {
    // A key lying diagonally, its bow at the upper left.
    static eng::Image& CreateKey(eng::Transform& parent, glm::vec2 at, float size,
                                 const glm::vec4& color = {1.0f, 0xC8 / 255.0f, 0x3D / 255.0f, 1.0f});
    // A closed chest: a wooden box with a domed lid, gold bands and a lock.
    static eng::Image& CreateChest(eng::Transform& parent, glm::vec2 at, float size);
};
