#pragma once
// Small value types shared by the interface toolkit: rectangles, paddings, the nine-way
// anchor, and the listener list that controls raise (a button's onClick, a slider's
// onValueChanged).
//
// Interface coordinates:
//   screen   pixels of the window, origin at the BOTTOM-LEFT, y up (as eng::Input reports
//            pointers). The world position of an interface element is its screen position:
//            a root canvas places its origin at the screen's centre and scales by its
//            scale factor.
//   canvas   reference units (1080 x 1920 for the portrait phone layout), what rect
//            transforms, font sizes and paddings are authored in.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Inclusive of the minimum edges, exclusive of the maximum ones.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Inner spacing of a layout group, in canvas units.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// Nine-way alignment of text in its rect and of children in a layout group; numbered row
// by row from the top-left.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 for left, 0.5 for centre, 1 for right.
inline float HorizontalAlignment(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
// 0 for top, 0.5 for middle, 1 for bottom (measured downwards, as layout groups place rows).
inline float VerticalAlignment(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

// A list of listeners called in the order they were added. Safe to add or remove listeners
// (and to destroy the objects they belong to) from inside a call: a call works on a copy.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint32_t;

    // Adds a listener; the id removes it again.
    Id AddListener(Listener listener) {
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void RemoveListener(Id id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        const std::vector<Entry> copy = _listeners;
        for (const Entry& e : copy)
            if (e.listener) e.listener(args...);
    }

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    std::vector<Entry> _listeners;
    Id _nextId = 0;
};

} // namespace eng
