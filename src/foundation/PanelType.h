#pragma once
// The kind of an interface panel, which also picks the layer canvas it lives on.
enum class PanelType : int {
    None = 0,
    Screen = 1,       // layerScreen
    Popup = 2,        // layerPopup
    Notification = 3, // layerNotify
    Loading = 4,      // layerLoading
};
