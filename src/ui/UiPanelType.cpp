/*
 * Turns panel identifiers into names and back through one table indexed by the enumerator's value,
 * and derives a panel's kind from that name.
 */
#include "ui/UiPanelType.h"

#include <array>

#include "foundation/GameHelper.h"

namespace {
// Entry i must name the enumerator of value i, as kNames[2] names PopupSetting. A list that is too
// short still compiles and leaves empty names at its end.
constexpr std::array<std::string_view, kUiPanelTypeCount> kNames = {
    "None",
    "MainScreen",
    "PopupSetting",
    "PopupRate",
    "PopupTutorial",
    "PopupNoInternet",
    "PopupNotification",
    "PlayScreen",
    "DemoPopup",
    "DemoBottomPopup",
    "DemoSidePopup",
    "ScreenDemoShop",
    "PopupOnlineReward",
    "PopupLuckyWheel",
    "PopupOfflineReward",
    "PopupChestRoom",
    "PopupDailyReward",
    "PopupLeaderboard",
    "PopupConsent",
    "PopupInterAdsNotif",
    "ArrangeTeamScreen",
    "SdkPlaceHolder",
    "PopupUnlockUnit",
    "PopupQuit",
};
} // namespace

std::string_view UiPanelTypeName(UiPanelType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kUiPanelTypeCount) return "None";
    return kNames[static_cast<size_t>(index)];
}

std::optional<UiPanelType> UiPanelTypeFromName(std::string_view name) {
    for (int i = 0; i < kUiPanelTypeCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<UiPanelType>(i);
    return std::nullopt;
}

// A value outside the enumeration is judged by the name "None".
PanelType PanelTypeOf(UiPanelType type) { return GameHelper::GetPanelType(UiPanelTypeName(type)); }
