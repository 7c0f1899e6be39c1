#pragma once
// Build indices of the game's scenes.
enum class SceneIndex : int {
    None = -1,
    Logo = 0,     // the first scene the platform opens: the logo fades in and out
    Splash = 1,   // holds the app-wide managers; the game manager moves on from here
    Gameplay = 2, // the battlefield
};
