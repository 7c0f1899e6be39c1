#pragma once
// Touches, mouse and named virtual axes, read by game code once per frame.
//
// Coordinates are pixels of the window with the origin at the BOTTOM-LEFT corner and y
// pointing up (screen space), for touches and the mouse alike; the platform layer flips
// the platform's top-left positions before injecting them.
//
// Feeding: the platform layer (and tests) inject raw events at any time with the Inject*
// functions. Input::BeginFrame(), called by the frame loop once at the start of every
// frame, turns the events gathered since the previous call into this frame's state; every
// query answers that state until the next BeginFrame.
//
// Touch phases over frames: Began on the frame a finger lands (zero delta); then Moved
// (with the movement since the previous frame as delta) or Stationary; Ended on the frame
// it lifts (Canceled when the platform cancels it), after which it is gone. Events that
// would hide a phase wait for the next frame: a finger that lands and lifts between two
// frames shows Began, then Ended one frame later, so no tap is lost. Mouse buttons follow
// the same rule: a press and release between two frames give a frame with the button
// down, then a frame with it up.
//
// With simulateTouchWithMouse set and no real touch present, the primary mouse button
// stands in for one touch with fingerId 0 (for playing on a desktop).
// NOTE: main thread only.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keyboard keys the game reads on desktops (the platform layer maps its own codes); Back
// is also a phone's back button.
enum class Key { Space, Minus, Plus, Left, Right, Back, Backspace, Enter, Count };

// One finger on the screen as seen in the current frame.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Mouse buttons by number, as GetMouseButton takes them.
    static constexpr int kPrimaryButton = 0;
    static constexpr int kSecondaryButton = 1;
    static constexpr int kMiddleButton = 2;
    static constexpr int kButtonCount = 3;

    // Whether the primary mouse button stands in for a touch when no real touch is present.
    static bool simulateTouchWithMouse;

    // Touches of this frame, including those that ended this frame; in the order they landed.
    static int TouchCount();
    // The touch at `index` in [0, TouchCount()); asserts and returns a default touch outside it.
    static Touch GetTouch(int index);

    // Whether the button is held this frame.
    static bool GetMouseButton(int button);
    // Whether the button was pressed at the start of this frame.
    static bool GetMouseButtonDown(int button);
    // Whether the button was released at the start of this frame.
    static bool GetMouseButtonUp(int button);
    // The pointer's position this frame, in screen pixels from the bottom-left corner.
    static glm::vec2 MousePosition();
    // How far the mouse wheel turned since the previous frame, in notches: y > 0 turned away
    // from the user (scrolling up), x > 0 to the right; (0, 0) when it did not turn.
    static glm::vec2 MouseScrollDelta();

    // Whether the key was pressed since the previous frame (auto-repeats excluded, except
    // for Backspace, which repeats while held).
    static bool GetKeyDown(Key key);
    // The text typed since the previous frame (UTF-8), for a text field that has the focus.
    static const std::string& TypedText();
    // Asks the platform for text entry (the on-screen keyboard on a phone) while true.
    static void SetTextInputWanted(bool wanted);
    static bool TextInputWanted();

    // The value of a named virtual axis; 0 for a name never set.
    static float GetAxis(std::string_view name);
    // Writes a named virtual axis (on-screen controls do this). The value stays until written
    // again: a control sets 0 when released.
    static void SetVirtualAxis(std::string_view name, float value);

    // Raw events from the platform layer or a test, applied by the next BeginFrame.
    static void InjectTouchDown(int fingerId, glm::vec2 position);
    static void InjectTouchMove(int fingerId, glm::vec2 position);
    static void InjectTouchUp(int fingerId, glm::vec2 position);
    static void InjectTouchCancel(int fingerId);
    static void InjectMouseMove(glm::vec2 position);
    static void InjectMouseButton(int button, bool down);
    // Wheel movement in notches; movements gathered before a BeginFrame add up.
    static void InjectMouseScroll(glm::vec2 delta);
    // A key went down.
    static void InjectKeyDown(Key key);
    // Text typed (UTF-8).
    static void InjectText(std::string_view text);

    // Whether the platform's back action (a phone's back button; Escape on a desktop) was
    // pressed since the previous frame. Several presses between two frames count once.
    static bool GetBackDown();
    // One press of the back action, applied by the next BeginFrame.
    static void InjectBack();

    // Turns the events gathered since the previous call into this frame's state. Called by
    // the frame loop at the start of every frame, before any game code runs.
    static void BeginFrame();
    // Forgets all touches, buttons, axes and pending events and restores the default
    // settings, as at start-up. For tests; a platform that loses touches injects cancels.
    static void Reset();
};

} // namespace eng
