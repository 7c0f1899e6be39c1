#pragma once
// The main screen's template, as a designer would author it (portrait 1080 x 1920 reference):
//
//   top        the game's name, large, over a soft shade of the sky; a round settings
//              control in the top bar's right corner
//   left       the reward column (x 16-156 from y 240 down): calendar, wheel, online gift,
//              chest room, leaderboard (RewardPopupTemplates::CreateRewardColumn)
//   bottom     a large green START
//   behind     a transparent catcher over the whole screen, so a touch that misses the
//              controls never reaches the battlefield behind the title
//
// Registered as "MainScreen", with its identifier as the template's data.
class MainScreenTemplate {
public:
    static constexpr const char* kPanel = "MainScreen";

    static void Register();
};
