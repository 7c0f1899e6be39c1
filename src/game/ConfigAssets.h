#pragma once
// Every configuration asset of the build, as read from one configuration folder.
#include <filesystem>

#include "game/GameConfig.h"
#include "game/SoundConfig.h"
#include "game/UiConfig.h"
#include "game/ZelGameSetting.h"

struct ConfigAssets {
    SoundConfig audioCfg;
    GameConfig gameCfg;
    UiConfig uiConfig;
    // Referenced by the game manager rather than by ConfigManager.
    ZelGameSetting gameSetting;
    // The folder the assets were read from (for messages).
    std::filesystem::path sourceDir;
};
