// The whole boot, headless: logo, Splash with the managers, then the gameplay scene with the
// music playing, all on the real configuration and the synthesised sounds.
#include <gtest/gtest.h>

#include "content/BootScenes.h"
#include "content/SynthSounds.h"
#include "engine/audio/AudioClipRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "game/GameTestSupport.h"
#include "screens/LoadingManager.h"
#include "ui/AudioAssistant.h"

namespace {

// Boots the game without a window and follows it from scene to scene, checking at each stop that
// the managers, music, loading layer and sound are in place. SetUp loads the real configuration,
// which must happen before Boot. The tests then run frames through RunUntil, watching the active
// scene's build index: 0 is the logo, 1 is Splash and 2 is gameplay. Preferences go to a temporary
// folder, so stored settings neither affect the result nor get changed.
class BootScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::PreferenceStore::SetSharedFile(dir.Path() / eng::PreferenceStore::FileName);
        ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    }
    void TearDown() override {
        // The builder is static and captures a test's local counter by reference, so it must be
        // cleared before another boot could call it.
        BootScenes::SetGameplaySceneBuilder({});
        eng::PreferenceStore::SetSharedFile({});
    }

    // Runs frames of 1/60 s until `done` holds; false after `seconds` without it.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frames = 0; frames < static_cast<int>(seconds * 60); ++frames) {
            if (done()) return true;
            world.Frame(1.0 / 60);
        }
        // The last frame ran after the last check in the loop, so the condition gets one more
        // look.
        return done();
    }
    int ActiveScene() const { return eng::SceneManager::GetActiveScene().BuildIndex(); }

    gametest::TempDir dir;
    eng::World world;
    // Members are destroyed in reverse order: the audio system goes before the world it was built
    // on, and the folder goes last.
    eng::AudioSystem audio{world, eng::AudioOutput::Loopback};
};

TEST_F(BootScenesTest, BootsThroughTheLogoAndSplashIntoTheGameplaySceneWithMusic) {
    int battlefields = 0;
    BootScenes::SetGameplaySceneBuilder([&](eng::Scene& scene) {
        // Counts the calls and then hands over to the default builder, so the real scene is still
        // made.
        ++battlefields;
        BootScenes::BuildDefaultGameplay(scene);
    });
    BootScenes::Boot();
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 0; }, 0.1));
    // Waiting here is meant to fail: 3.5 s pass without Splash, and the next wait allows another
    // 0.5 s, which brackets the 3.6 s.
    EXPECT_FALSE(RunUntil([&] { return ActiveScene() == 1; }, 3.5)) << "the logo shows for 3.6 s";
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 1; }, 0.5));
    ASSERT_TRUE(GameManager::Instance());
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 2; }, 2));
    EXPECT_EQ(battlefields, 1) << "the replaced builder made the battlefield";

    AudioAssistant* player = AudioAssistant::Instance();
    ASSERT_TRUE(player);
    eng::AudioSource* music = player->MusicSource();
    ASSERT_TRUE(RunUntil([&] { return music->IsPlaying() && music->volume >= player->MusicVolume(); }, 2))
        << "the start-up action starts the music and fades it in";
    EXPECT_EQ(player->currentTrack, "Bg");
    EXPECT_EQ(music->Clip(), eng::AudioClipRegistry::Find(SynthSounds::musicClipName));
    EXPECT_FLOAT_EQ(music->volume, 0.5f) << "the table's 0.5 times the player's 1.0";

    const LoadingManager* loader = LoadingManager::Instance();
    ASSERT_TRUE(loader && loader->loadingUi);
    EXPECT_FALSE(loader->loadingUi->root->IsActiveSelf()) << "the loading layer is hidden again";
    EXPECT_FLOAT_EQ(loader->loadingUi->progressBar.value, 1.0f);
    EXPECT_EQ(player->AudioListenerTransform()->GetParent(), &eng::Camera::Main()->GetTransform());

    // Capture must be on before the sound is triggered, since the samples are read after a single
    // frame.
    audio.SetCapture(true);
    AudioAssistant::Shot(TypeSound::Button);
    world.Frame(1.0 / 60);
    float peak = 0;
    for (float v : audio.Captured()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << "the game is heard";
}

TEST_F(BootScenesTest, SkippingTheLogoStartsAtSplashAndReachesTheGameplaySceneWithinASecond) {
    BootScenes::Boot(true);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 1; }, 0.1)) << "Splash is the first scene";
    EXPECT_TRUE(GameManager::Instance());
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == 2; }, 1.0));
}

} // namespace
