// The logo scene: fade in 0.3 s, hold 3 s, fade out 0.3 s, then the Splash scene loads.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/LogoSceneController.h"

namespace {

// Steps the world at 60 frames a second and reads the alpha of a cover over the logo, where 1
// hides it and 0 reveals it.
TEST(LogoSceneControllerTest, FadesTheLogoInAndOutThenLoadsSplash) {
    eng::World world;
    int splashBuilds = 0;
    eng::SceneManager::RegisterScene(0, "Logo", [](eng::Scene&) {});
    eng::SceneManager::RegisterScene(1, "Splash", [&](eng::Scene&) { ++splashBuilds; });
    // White and half transparent, so the first check can tell that the controller set both the
    // colour and the alpha.
    glm::vec4 cover(1, 1, 1, 0.5f);
    eng::GameObject::Create("Logo").AddComponent<LogoSceneController>([&](LogoSceneController& logo) {
        logo.SetFade({[&] { return cover; }, [&](const glm::vec4& c) { cover = c; }});
    });

    const double frame = 1.0 / 60;
    double t = 0;
    auto runTo = [&](double seconds) {
        // The target is a time since the start, not a duration. The small tolerance absorbs
        // rounding in the repeated sum: 0.35 s is exactly 21 frames, and a sum slightly below it
        // would run a 22nd.
        while (t + 1e-9 < seconds) {
            world.Frame(frame);
            t += frame;
        }
    };
    runTo(frame);
    EXPECT_EQ(glm::vec3(cover), glm::vec3(0)) << "the cover is black from the start";
    EXPECT_GT(cover.a, 0.5f);
    runTo(0.35);
    EXPECT_FLOAT_EQ(cover.a, 0.0f) << "the logo shows after 0.3 s";
    runTo(3.25);
    EXPECT_FLOAT_EQ(cover.a, 0.0f) << "and stays for 3 s";
    EXPECT_EQ(splashBuilds, 0);
    runTo(3.65);
    EXPECT_FLOAT_EQ(cover.a, 1.0f) << "covered again after 3.6 s";
    runTo(3.8);
    EXPECT_EQ(splashBuilds, 1);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().BuildIndex(), 1) << "Splash replaced the logo scene";
}

} // namespace
