#pragma once
// Pieces the battle screens' templates share, in the interface's look (look.md): pinning an
// element to an edge, the team scoreboard, the hint pill, and the screens' fade.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng {
class GameObject;
class Label;
class RectTransform;
class Transform;
} // namespace eng
class TeamCountLabel;
class UIPanel;

struct ScreenParts {
    // Clear of the phone's notch and gesture bar, at reference size.
    static constexpr float kSafeMargin = 60.0f;

    // An opaque colour from 0xRRGGBB.
    static glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f);
    // Anchors and pivots `rect` at `anchor` of its parent (0,0 bottom-left .. 1,1 top-right)
    // and places it `offset` from there.
    static void Pin(eng::RectTransform& rect, glm::vec2 anchor, glm::vec2 offset);
    // A pill with the living fighters of each team ("● 5  VS  4 ●"), pinned at `anchor`.
    static TeamCountLabel& CreateScoreboard(eng::Transform& parent, glm::vec2 anchor, glm::vec2 offset,
                                            glm::vec2 size);
    // The hint's width: the centre column between the side columns (x 170-910 of 1080),
    // with room for its pulse (12%).
    static constexpr float kHintWidth = 660.0f;
    // A translucent pill across the top, `top` below the top edge (negative), saying `text`.
    static eng::Label& CreateHint(eng::Transform& parent, float top, const char* text);
    // Fades the screen in and out on real time.
    static void AddScreenFade(eng::GameObject& root, UIPanel& panel);
    // Shows that the sideways list scrolled by `view` (its ScrollRect, the viewport `viewport`
    // of `width`) holds more than it shows: a gold thumb on a track at `trackY` from the
    // viewport's middle, and a chevron at each edge while more lies that way (ScrollIndicator).
    // None of it takes taps.
    static void AddScrollCue(eng::GameObject& view, eng::RectTransform& viewport, float width, float trackY);
};
