#pragma once
// Identifiers of the interface's panels. A panel's kind (screen, popup, notification) is
// read from the identifier's name (GameHelper::GetPanelType), so a new identifier only needs
// the right word in its name: "Screen", then "Popup", then "Noti" are tested in that order.
//
// Panel templates are registered in eng::TemplateRegistry with their identifier as the
// template's data (Template::Data<UiPanelType>), which is how the panel manager finds the
// template of an identifier without building it.
#include <optional>
#include <string_view>

#include "foundation/PanelType.h"

enum class UiPanelType : int {
    None = 0,
    MainScreen = 1,
    PopupSetting = 2,
    PopupRate = 3,
    PopupTutorial = 4,
    PopupNoInternet = 5,
    PopupNotification = 6,
    PlayScreen = 7,
    DemoPopup = 8,
    DemoBottomPopup = 9,
    DemoSidePopup = 10,
    ScreenDemoShop = 11,
    PopupOnlineReward = 12,
    PopupLuckyWheel = 13,
    PopupOfflineReward = 14,
    PopupChestRoom = 15,
    PopupDailyReward = 16,
    PopupLeaderboard = 17,
    PopupConsent = 18,
    PopupInterAdsNotif = 19,
    ArrangeTeamScreen = 20,
    SdkPlaceHolder = 21,
    PopupUnlockUnit = 22,
    // Asks before quitting, on the back action on the main screen.
    PopupQuit = 23,
};

// Number of identifiers (None included).
inline constexpr int kUiPanelTypeCount = 24;

// The enumerator's name ("PopupSetting"); "None" for values outside the enumeration.
std::string_view UiPanelTypeName(UiPanelType type);
// The identifier with exactly this (case-sensitive) name; none for an unknown name.
std::optional<UiPanelType> UiPanelTypeFromName(std::string_view name);
// The kind its name implies: PopupNotification and PopupInterAdsNotif are popups, None and
// SdkPlaceHolder have no kind (and no layer).
PanelType PanelTypeOf(UiPanelType type);
