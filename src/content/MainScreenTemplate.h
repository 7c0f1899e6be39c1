#pragma once
// The main screen's template, as a designer would author it (portrait 1080 x 1920 reference):
//
//   top        the game's name, large, over a soft shade of the sky; a round settings
//              control in the top bar's right corner
//   left       an empty column (x 16-156, y 240-1280 from the top) for the reward entry
//              buttons, laid out top to bottom: kRewardColumn
//   bottom     a large green START
//   behind     a transparent catcher over the whole screen, so a touch that misses the
//              controls never reaches the battlefield behind the title
//
// Registered as "MainScreen", with its identifier as the template's data.
class MainScreenTemplate {
public:
    static constexpr const char* kPanel = "MainScreen";
    // The path, under the panel, of the left column's vertical layout.
    static constexpr const char* kRewardColumn = "RewardColumn";

    static void Register();
};
