/*
 * Checks that GameHelper::GetPanelType picks a panel type from the words inside a key, with a
 * fixed order deciding when several match.
 */
#include "foundation/GameHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(GameHelper, PanelTypeFollowsTheFirstMatchingNamePart) {
    struct Case {
        const char* key;
        PanelType expected;
    };
    const Case cases[] = {
        {"ArrangeTeamScreen", PanelType::Screen},
        {"PopupSetting", PanelType::Popup},
        {"PopupNotification", PanelType::Popup}, // "Popup" is tested before "Noti"
        {"PopupScreen", PanelType::Screen},      // "Screen" is tested first of all
        {"NotiBanner", PanelType::Notification},
        {"SdkPlaceHolder", PanelType::None},
        {"mainscreen", PanelType::None}, // case-sensitive
        {"", PanelType::None},
    };
    // A key with no known word, the empty one included, gives None instead of failing.
    for (const Case& c : cases) EXPECT_EQ(GameHelper::GetPanelType(c.key), c.expected) << c.key;
}

} // namespace
