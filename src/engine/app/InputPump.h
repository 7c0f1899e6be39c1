#pragma once
// Feeds SDL's mouse and touch events to Input, converting positions to screen pixels with
// the origin at the bottom-left, and SDL's 64-bit finger identities to small fingerIds, and
// the back keys (Android's back button, Escape on a desktop) as Input's back action.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace eng {

// The window's size in window coordinates (mouse events) and in pixels (what is drawn);
// they differ on high-density displays.
struct ViewMetrics {
    glm::ivec2 windowSize{1, 1};
    glm::ivec2 drawableSize{1, 1};
};

// A point in window coordinates (top-left origin, y down) as screen pixels (bottom-left
// origin, y up).
glm::vec2 WindowPointToScreen(glm::vec2 point, const ViewMetrics& view);
// A point in [0,1] of the window (top-left origin, as touch events give it) as screen pixels.
glm::vec2 NormalizedPointToScreen(glm::vec2 point, const ViewMetrics& view);

// Gives each finger on the screen the lowest fingerId not held by another finger, as phones
// number touches; an id is free again once its finger lifts.
class FingerIdMap {
public:
    // The id for a finger that just landed (its existing id if it is already down).
    int Press(std::int64_t platformId);
    // The id of a finger that is down; none for an unknown finger.
    std::optional<int> Find(std::int64_t platformId) const;
    // Frees the finger's id and returns it; none for an unknown finger.
    std::optional<int> Release(std::int64_t platformId);
    // The ids of every finger that is down, and forgets them all.
    std::vector<int> ReleaseAll();

private:
    struct Entry {
        std::int64_t platformId;
        int id;
    };
    std::vector<Entry> _down;
};

class InputPump {
public:
    // Injects `event` into Input when it is a mouse, touch or key event; returns whether it was.
    // Keys come through even with dropPointer (a script drives the pointer only).
    bool Handle(const SDL_Event& event, const ViewMetrics& view);
    // Mouse and touch events are taken but not injected: a script drives Input alone.
    bool dropPointer = false;
    // Cancels every finger that is down (the window lost focus or went to the background).
    void CancelTouches();

private:
    FingerIdMap _fingers;
};

} // namespace eng
