#pragma once
// The player's settings, part of the stored player record (GameData::SettingData).
struct SettingData {
    // Kept in the record; nothing reads or changes it.
    bool enablePn = false;
    // Kept in the record; nothing reads or changes it.
    bool requestedPn = false;
    // Vibration on or off.
    bool haptic = true;
    // Effects volume factor (the settings popup toggles it between 1 and 0).
    float soundVolume = 1.0f;
    // Music volume factor.
    float musicVolume = 1.0f;
    // Frame-rate choice: 1 selects 60 frames per second, any other value 30.
    int highPerformance = 1;
    // Kept in the record; nothing reads or changes it.
    bool iOsTrackingRequested = false;
};
