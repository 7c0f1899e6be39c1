#pragma once
// Haptic feedback, when the player has vibration switched on.

// Kinds of feedback, numbered as phone haptics libraries number them.
enum class ZelHapticTypes : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

class ZelVibrate {
public:
    // Plays `type` on every haptic device and game controller when the player's haptic
    // setting is on (no plain-vibration fallback); nothing when it is off, for None, or
    // without a game manager.
    static void Haptic(ZelHapticTypes type);
};
