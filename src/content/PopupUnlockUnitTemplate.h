#pragma once
// The unit purchase popup's template (reference 1080 x 1920): a dimmed backdrop that takes
// every touch, and a centred deep-navy window with the title, the type's portrait, a message,
// the price with a coin, and NOT NOW (grey) beside BUY (green), or one OK when the coins do
// not reach. It scales in and out. Registered as "PopupUnlockUnit", its identifier as data.
class PopupUnlockUnitTemplate {
public:
    static constexpr const char* kPanel = "PopupUnlockUnit";
    static void Register();
};
