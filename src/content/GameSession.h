#pragma once
// The game as the executable plays it, set up on the current World: the battle screens'
// templates, the gameplay scene's builder, in a windowed run the bridge that lets the
// interface draw rendered textures (the unit portraits), and then the boot sequence (logo,
// managers, gameplay scene with the arrange-team screen).
//
// Create it after the World and the audio system, then run the frame loop:
//   eng::World world;  eng::AudioSystem audio(world, ...);
//   GameSession session(options.headless);
//   return eng::Application::Run(options);
class GameSession {
public:
    // `skipLogo` boots without the logo scene (the --skip-logo option).
    explicit GameSession(bool headless, bool skipLogo = false);

    // Registers the screens' and the reward features' templates with the template registry.
    static void RegisterScreenTemplates();
};
