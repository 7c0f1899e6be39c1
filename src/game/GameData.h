#pragma once
// Everything the game remembers about the player between runs. The game manager owns the
// single live record; features change its fields in place and Database stores it.
#include "game/SettingData.h"
#include "game/UserData.h"

class GameData {
public:
    using SettingData = ::SettingData;
    using UserData = ::UserData;

    // A fresh record: fresh settings and fresh progress.
    GameData() = default;

    SettingData setting;
    UserData user;
};
