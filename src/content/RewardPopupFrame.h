#pragma once
// The frame the reward popups share: a panel root over a dimming shade, a deep-navy window
// with a gold title ribbon across its top edge, and the popup's scale-in / scale-out on real
// time (popups open over a frozen battle too).
#include <glm/vec2.hpp>

namespace eng {
class GameObject;
class Label;
class Transform;
} // namespace eng
class UIPanel;

struct RewardPopupFrame {
    eng::Transform* window = nullptr;
    eng::Label* title = nullptr;
    glm::vec2 size{0.0f};

    // Builds the frame on `root` (the panel's object): a window of `size` centred at `centre`.
    static RewardPopupFrame Build(eng::GameObject& root, const char* title, glm::vec2 size,
                                  glm::vec2 centre = {0, 0});
    // Gives `panel` (on `root`) its open and close animation.
    static void Animate(eng::GameObject& root, UIPanel& panel);
};
