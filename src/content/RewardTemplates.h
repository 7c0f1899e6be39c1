#pragma once
// The reward features' templates, as a designer would author them (portrait 1080 x 1920
// reference, look.md): the gift opening shown by every gift, and the pictures the reward
// popups and entry buttons share (a gift box, a coin).
//
// Registered templates: "GiftOpenFx" (GiftReward's opening effect).
#include <glm/vec2.hpp>

namespace eng {
class Transform;
}

class RewardTemplates {
public:
    // Registers every template above (again: replaces them).
    static void Register();

    // A wrapped gift box (a red box with a gold ribbon, its lid and bow on top), `size` wide
    // and high, centred at `at`. Returns the box's root; its lid is the child "Lid".
    static eng::Transform& CreateGiftIcon(eng::Transform& parent, glm::vec2 at, float size);
    // A gold coin `size` across, centred at `at`.
    static eng::Transform& CreateCoinIcon(eng::Transform& parent, glm::vec2 at, float size);
};
