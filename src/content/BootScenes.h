#pragma once
// The game's three scenes, as an editor would author them, and the boot sequence.
//
//   0 Logo      two toy fighters squaring up, faded in and out; moves on to Splash by itself.
//   1 Splash    the app-wide managers (event hub, configuration, audio player with its
//               listener and two sources, the interface with its panel manager and
//               loading view, scene loader, game manager), all persistent. The game
//               manager's first frame loads Gameplay.
//   2 Gameplay  the battlefield, built by a replaceable builder (the default is an empty
//               field with a main camera).
#include "engine/core/Scene.h"

class BootScenes {
public:
    // Synthesises the sounds, registers the interface's templates and the three scenes on
    // the current world and asks for the logo scene (with `skipLogo`, for the Splash scene
    // directly). The configuration must have been read (ConfigManager::LoadAssets).
    static void Boot(bool skipLogo = false);
    // Registers the three scenes on the current world.
    static void Register();
    // Replaces the gameplay scene's builder; it takes effect at the next load of that scene.
    // An empty builder restores the default.
    static void SetGameplaySceneBuilder(eng::SceneManager::Builder builder);

    static void BuildLogo(eng::Scene& scene);
    static void BuildSplash(eng::Scene& scene);
    static void BuildDefaultGameplay(eng::Scene& scene);
};
