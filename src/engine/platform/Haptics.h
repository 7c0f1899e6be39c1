#pragma once
// Vibration feedback through SDL's haptic devices (a phone's vibrator, force-feedback
// devices) and game controllers' rumble. A machine without any, like most desktops or a
// headless run, simply feels nothing; that is not an error.
//
// NOTE: main thread only. Devices are opened by Open, or else on the first request (which
// may then take a moment).
#include <functional>

namespace eng {

// Kinds of feedback, numbered as phone haptics libraries number them.
enum class HapticKind {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

// One rumble: strength 0..1 for a duration.
struct HapticPulse {
    float strength = 0;
    int milliseconds = 0;
};

// What a request asked for (given to the observer).
struct HapticRequest {
    HapticKind kind = HapticKind::Selection;
    bool allowControllers = true;
    int controllerId = -1;
};

class Haptics {
public:
    using Observer = std::function<void(const HapticRequest&)>;

    // The rumble that plays a kind.
    static HapticPulse PulseFor(HapticKind kind);
    // Plays `kind` on every haptic device and, with allowControllers, on the rumble of game
    // controller `controllerId` (-1 for every controller). Returns how many devices played.
    // Headless runs open no device.
    static int Play(HapticKind kind, bool allowControllers = true, int controllerId = -1);
    // Finds and opens the devices now, so the first request does not stall a frame. Headless
    // runs (or a call before any loop when `headless` is set) open none.
    static void Open(bool headless = false);
    // Devices found by Open or the first request (0 before).
    static int DeviceCount();
    // Hears every request, with or without a device (tests, the developer overlay); an
    // empty observer removes it.
    static void SetObserver(Observer observer);
    // Closes the devices; the next request opens them again.
    static void Close();
};

} // namespace eng
