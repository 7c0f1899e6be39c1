#pragma once
// The game's own start-up steps, which the boot scene gives the game manager: once the
// player record is loaded, the panel manager initialises; in the first frame the gameplay
// scene loads, and once it has, the arrange-team screen opens, the start-up reward popups
// queue (RewardStartup) and the music starts.
#include "game/GameManager.h"

class GameStartup {
public:
    // The hooks for GameManager::startup.
    static GameManager::StartupHooks Hooks();
    // What the gameplay scene does once it has loaded at start-up.
    static void OnGameplayReady();
};
