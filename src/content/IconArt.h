#pragma once
// Small pictures drawn from the interface toolkit's shapes (no image files), for buttons and
// illustrations: a gear, a house, a speaker, a phone that vibrates, a cross, a pointing finger.
// Each is built centred at `at` under `parent`, `size` canvas units across, and takes no
// pointer (the button under it does).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng {
class Transform;
}

struct IconArt {
    static void Gear(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color);
    static void House(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color);
    static void Speaker(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color);
    static void Vibration(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color);
    static void Cross(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color);
    // A fingertip: a round pad with a soft ring around it (where a touch lands).
    static void Finger(eng::Transform& parent, glm::vec2 at, float size);
    // A small fighter seen from above: a round body in its team colour.
    static void Fighter(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color);
};
