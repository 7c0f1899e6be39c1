/*
 * Turns raw touch, mouse, key, scroll and text input into a picture that stays fixed for one
 * frame. The Inject calls only add to pending data in one shared state, and the getters read what
 * the last BeginFrame published, so input injected mid-frame shows up a frame later. BeginFrame
 * clears the one-frame flags, replays the queued events in order and then derives touch phases and
 * the mouse-made touch. An event that would hide a phase, such as an up in the same frame as its
 * down, stays queued for the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr bool kDefaultSimulateTouchWithMouse = true;

enum class EventType { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton };

struct Event {
    EventType type;
    int id; // finger id or mouse button
    // Left at zero for cancels and mouse buttons, whose handling never reads it.
    glm::vec2 position;
    // Read for mouse buttons only; touch events carry their direction in the type.
    bool down;
};

struct Finger {
    int id;
    glm::vec2 position;
    // Position before this frame's events; GetTouch reports position minus this as the movement.
    glm::vec2 frameStart;
    TouchPhase phase;
    bool landed; // went down during this frame's events
    bool lifted; // went up or was canceled during this frame's events
};

struct InputState {
    // Events for the next BeginFrame, with any postponed ones at the front, ahead of newer
    // arrivals.
    std::vector<Event> pending;
    std::vector<Event> work;
    std::vector<Finger> fingers;
    std::vector<int> blockedFingers;
    bool mouseBlocked = false;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 previousMousePosition{0.0f};
    glm::vec2 pendingScroll{0.0f};
    glm::vec2 scroll{0.0f};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pendingKeys{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown{};
    std::string pendingText, typedText;
    bool textWanted = false;
    std::array<bool, Input::kButtonCount> held{};
    std::array<bool, Input::kButtonCount> pressed{};
    std::array<bool, Input::kButtonCount> released{};
    bool hasSimulatedTouch = false;
    // Holds stale values unless hasSimulatedTouch is set.
    Touch simulatedTouch;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, float, std::less<>> axes;
};

InputState& State() {
    static InputState state;
    return state;
}

bool IsTouchEvent(EventType type) {
    return type == EventType::TouchDown || type == EventType::TouchMove || type == EventType::TouchUp ||
           type == EventType::TouchCancel;
}

Finger* FindFinger(InputState& s, int id) {
    for (Finger& finger : s.fingers)
        if (finger.id == id) return &finger;
    return nullptr;
}

// Applies one touch event to this frame, or reports false when it must wait for the next
// frame because applying it now would hide a phase.
bool ApplyTouch(InputState& s, const Event& e) {
    Finger* finger = FindFinger(s, e.id);
    switch (e.type) {
        case EventType::TouchDown:
            if (!finger) {
                s.fingers.push_back({e.id, e.position, e.position, TouchPhase::Began, true, false});
                return true;
            }
            if (finger->lifted) return false;
            finger->position = e.position; // a repeated down of a held finger is a move
            return true;
        case EventType::TouchMove:
            // Moves and ups of an unknown finger count as applied, so they are dropped instead of
            // blocking that finger's queue.
            if (!finger) return true;
            if (finger->lifted) return false;
            finger->position = e.position;
            return true;
        case EventType::TouchUp:
        case EventType::TouchCancel:
            if (!finger) return true;
            // A quick tap spans two frames: down gives Began and the up waits, then the next
            // BeginFrame clears landed and the up gives Ended. A second down queued behind it
            // waits for a third frame, when the ended finger has been removed.
            if (finger->landed || finger->lifted) return false;
            // A cancel carries no real position, so the finger keeps its last one.
            if (e.type == EventType::TouchUp) finger->position = e.position;
            finger->phase = e.type == EventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            finger->lifted = true;
            return true;
        default:
            return true;
    }
}

// Mouse counterpart of ApplyTouch: returns false when a button would be both pressed and released
// in one frame. Pressed and released are therefore never both set for the same button. A repeated
// down or up changes nothing and is consumed.
bool ApplyMouse(InputState& s, const Event& e) {
    if (e.type == EventType::MouseMove) {
        s.mousePosition = e.position;
        return true;
    }
    const auto b = static_cast<std::size_t>(e.id);
    if (e.down) {
        if (s.held[b]) return true;
        if (s.released[b]) return false;
        s.held[b] = true;
        s.pressed[b] = true;
    } else {
        if (!s.held[b]) return true;
        if (s.pressed[b]) return false;
        s.held[b] = false;
        s.released[b] = true;
    }
    return true;
}

void ApplyEvents(InputState& s) {
    // After the swap pending is the emptied work buffer, so postponed events can be pushed to it
    // while work is being walked.
    std::swap(s.pending, s.work);
    s.blockedFingers.clear();
    s.mouseBlocked = false;
    for (const Event& e : s.work) {
        // Once one event of a finger (or of the mouse) waits, all its later events wait
        // behind it, so they keep their order.
        if (IsTouchEvent(e.type)) {
            const bool blocked =
                std::find(s.blockedFingers.begin(), s.blockedFingers.end(), e.id) != s.blockedFingers.end();
            if (blocked || !ApplyTouch(s, e)) {
                if (!blocked) s.blockedFingers.push_back(e.id);
                s.pending.push_back(e);
            }
        } else if (s.mouseBlocked || !ApplyMouse(s, e)) {
            // One flag covers moves and all buttons, so a move queued after a waiting release
            // cannot shift the position at which that release is seen.
            s.mouseBlocked = true;
            s.pending.push_back(e);
        }
    }
    s.work.clear();
}

// Presents the primary button as finger 0 while no real finger is present. It needs the button
// flags and mouse position of this frame, so it runs after ApplyEvents. With no press, hold or
// release, a hovering mouse yields no touch.
void UpdateSimulatedTouch(InputState& s) {
    s.hasSimulatedTouch = false;
    if (!Input::simulateTouchWithMouse || !s.fingers.empty()) return;
    const std::size_t primary = Input::kPrimaryButton;
    Touch& touch = s.simulatedTouch;
    touch.fingerId = 0;
    touch.position = s.mousePosition;
    touch.deltaPosition = s.mousePosition - s.previousMousePosition;
    if (s.pressed[primary]) {
        touch.phase = TouchPhase::Began;
        touch.deltaPosition = glm::vec2(0.0f);
    } else if (s.held[primary]) {
        touch.phase = touch.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    } else if (s.released[primary]) {
        touch.phase = TouchPhase::Ended;
    } else {
        return;
    }
    s.hasSimulatedTouch = true;
}

void Inject(const Event& e) { State().pending.push_back(e); }

} // namespace

bool Input::simulateTouchWithMouse = kDefaultSimulateTouchWithMouse;

// A finger that ended or was canceled this frame still counts, so its last phase can be read.
int Input::TouchCount() {
    const InputState& s = State();
    if (!s.fingers.empty()) return static_cast<int>(s.fingers.size());
    return s.hasSimulatedTouch ? 1 : 0;
}

// Indices follow landing order and shift down when an earlier finger is removed; follow a touch
// across frames by fingerId. A bad index yields a default Touch if the assertion lets execution
// continue.
Touch Input::GetTouch(int index) {
    const InputState& s = State();
    BS_ASSERT(index >= 0 && index < TouchCount());
    if (index < 0 || index >= TouchCount()) return Touch{};
    if (s.fingers.empty()) return s.simulatedTouch;
    const Finger& finger = s.fingers[static_cast<std::size_t>(index)];
    return Touch{finger.id, finger.position, finger.position - finger.frameStart, finger.phase};
}

bool Input::GetMouseButton(int button) {
    BS_ASSERT(button >= 0 && button < kButtonCount);
    return button >= 0 && button < kButtonCount && State().held[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    BS_ASSERT(button >= 0 && button < kButtonCount);
    return button >= 0 && button < kButtonCount && State().pressed[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    BS_ASSERT(button >= 0 && button < kButtonCount);
    return button >= 0 && button < kButtonCount && State().released[static_cast<std::size_t>(button)];
}

glm::vec2 Input::MousePosition() { return State().mousePosition; }

glm::vec2 Input::MouseScrollDelta() { return State().scroll; }

float Input::GetAxis(std::string_view name) {
    const InputState& s = State();
    const auto it = s.axes.find(name);
    return it != s.axes.end() ? it->second : 0.0f;
}

// The value persists across frames until it is set again or Reset runs; an axis never set reads as
// 0.
void Input::SetVirtualAxis(std::string_view name, float value) {
    InputState& s = State();
    const auto it = s.axes.find(name);
    if (it != s.axes.end())
        it->second = value;
    else
        s.axes.emplace(std::string(name), value);
}

void Input::InjectTouchDown(int fingerId, glm::vec2 position) {
    Inject({EventType::TouchDown, fingerId, position, true});
}

void Input::InjectTouchMove(int fingerId, glm::vec2 position) {
    Inject({EventType::TouchMove, fingerId, position, true});
}

void Input::InjectTouchUp(int fingerId, glm::vec2 position) {
    Inject({EventType::TouchUp, fingerId, position, false});
}

void Input::InjectTouchCancel(int fingerId) {
    Inject({EventType::TouchCancel, fingerId, glm::vec2(0.0f), false});
}

void Input::InjectMouseMove(glm::vec2 position) { Inject({EventType::MouseMove, 0, position, false}); }

void Input::InjectMouseButton(int button, bool down) {
    // Platforms report more buttons (side buttons, ...) than the game reads; those are dropped.
    if (button < 0 || button >= kButtonCount) return;
    Inject({EventType::MouseButton, button, glm::vec2(0.0f), down});
}

// Deltas add up until the next frame: two injections of (0, 1) are read as (0, 2).
void Input::InjectMouseScroll(glm::vec2 delta) { State().pendingScroll += delta; }

bool Input::GetKeyDown(Key key) {
    const auto k = static_cast<std::size_t>(key);
    return k < State().keysDown.size() && State().keysDown[k];
}

// Keys have no held state: several presses before one BeginFrame merge into a single frame of
// GetKeyDown.
void Input::InjectKeyDown(Key key) {
    const auto k = static_cast<std::size_t>(key);
    if (k < State().pendingKeys.size()) State().pendingKeys[k] = true;
}
bool Input::GetBackDown() { return GetKeyDown(Key::Back); }

void Input::InjectBack() { InjectKeyDown(Key::Back); }

// The referenced string is replaced by the next BeginFrame, so copy it to keep the text longer.
const std::string& Input::TypedText() { return State().typedText; }
void Input::InjectText(std::string_view text) { State().pendingText += text; }
void Input::SetTextInputWanted(bool wanted) { State().textWanted = wanted; }
bool Input::TextInputWanted() { return State().textWanted; }

void Input::BeginFrame() {
    InputState& s = State();
    s.scroll = s.pendingScroll;
    s.pendingScroll = glm::vec2(0.0f);
    s.keysDown = s.pendingKeys;
    s.pendingKeys.fill(false);
    s.typedText.swap(s.pendingText);
    s.pendingText.clear();
    // Lifted fingers were kept for one frame to be read. They must go before ApplyEvents, so that
    // a waiting down with the same id starts a new touch.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    for (Finger& finger : s.fingers) {
        finger.frameStart = finger.position;
        finger.landed = false;
        finger.lifted = false;
    }
    s.pressed.fill(false);
    s.released.fill(false);
    // Taken before the events are applied, so the simulated touch's movement covers exactly this
    // frame.
    s.previousMousePosition = s.mousePosition;

    ApplyEvents(s);

    for (Finger& finger : s.fingers) {
        // A finger that landed reports where it is now, with no movement yet.
        if (finger.landed) finger.frameStart = finger.position;
        // Began, Ended and Canceled stay as ApplyTouch set them. Other fingers are judged by net
        // movement: going from x 10 to 15 and back to 10 within a frame is Stationary.
        if (finger.landed || finger.lifted) continue;
        finger.phase = finger.position != finger.frameStart ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    UpdateSimulatedTouch(s);
}

// Also discards queued events and virtual axes. The simulation switch lives outside InputState, so
// it is restored separately.
void Input::Reset() {
    State() = InputState{};
    simulateTouchWithMouse = kDefaultSimulateTouchWithMouse;
}

} // namespace eng
