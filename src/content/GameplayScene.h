#pragma once
// The gameplay scene: the battlefield, and until the arrange-team screen drives placement,
// a small show of both teams posing, with one fighter collapsing into a ragdoll.
namespace eng {
class Scene;
}

class GameplayScene {
public:
    // Installs the builder as the gameplay scene's (BootScenes).
    static void Install();
    static void Build(eng::Scene& scene);
};
