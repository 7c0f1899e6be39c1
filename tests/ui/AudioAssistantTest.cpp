// The music and effects player: the mix buffer, the music cross-fade, the volumes from the
// settings and the listener's moves around scene loads, heard on the loopback device.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "screens/LoadingManager.h"
#include "ui/AudioTestRig.h"

using audiotest::AudioRig;

namespace {

// Plays effects and music through the audio player and checks the sources, the clips and the
// number of voices started. Each test gets its own rig with its own world and loopback audio
// system, and moves time on by running frames. Started() is a running total, so tests note it
// first and compare differences.
class AudioAssistantTest : public ::testing::Test {
protected:
    AudioRig rig;
    eng::World& world() { return rig.managers.world; }
    void Run(int frames) { rig.managers.Run(frames); }
    uint64_t Started() const { return rig.audio.StartedVoiceCount(); }
};

TEST_F(AudioAssistantTest, AShotIsHeardOnTheEffectsSource) {
    // Capture has to be on before the frames that render the click.
    rig.audio.SetCapture(true);
    AudioAssistant::Shot(TypeSound::Button);
    EXPECT_TRUE(rig.sfx->IsPlaying());
    Run(2);
    // The test tone peaks at 0.5 and the table's effects volume is 0.8, so 0.05 is far below the
    // click yet clearly above silence.
    EXPECT_GT(audiotest::Peak(rig.audio.Captured()), 0.05f) << "the click reached the mix";
}

TEST_F(AudioAssistantTest, TheMixBufferPlaysEachTypeOncePerThreeFrameWindow) {
    // Starting right after a clear makes the count exact: frames one and two keep the buffer,
    // frame three empties it. From an unknown point the clear could fall between two shots.
    rig.RunToWindowStart();
    const uint64_t before = Started();
    AudioAssistant::Shot(TypeSound::Button);
    AudioAssistant::Shot(TypeSound::Button);
    EXPECT_EQ(Started(), before + 1) << "two clicks in one frame play once";
    AudioAssistant::Shot(TypeSound::OpenPopup);
    EXPECT_EQ(Started(), before + 2) << "another type plays";

    Run(2); // the window ends in the third frame
    AudioAssistant::Shot(TypeSound::Button);
    EXPECT_EQ(Started(), before + 2) << "two frames later, no clear yet: still dropped";
    Run(1);
    AudioAssistant::Shot(TypeSound::Button);
    EXPECT_EQ(Started(), before + 3) << "after the clear it plays again";
}

TEST_F(AudioAssistantTest, ATypeWithoutAClipStillTakesItsPlaceInTheWindow) {
    rig.RunToWindowStart();
    const uint64_t before = Started();
    gametest::LogCapture log;              // the missing clip is reported once per run
    AudioAssistant::Shot(TypeSound::Hit3); // the table names a clip nobody registered
    EXPECT_EQ(Started(), before);
    // With the clip now registered, the next shot could play, so its silence must come from the
    // type already being in the buffer.
    audiotest::RegisterTone("test-unregistered", 0.1f);
    AudioAssistant::Shot(TypeSound::Hit3);
    EXPECT_EQ(Started(), before) << "blocked for the rest of the window";
    Run(3);
    AudioAssistant::Shot(TypeSound::Hit3);
    EXPECT_EQ(Started(), before + 1);
    // The registry is shared beyond this test, so the tone is taken out of it again.
    eng::AudioClipRegistry::Register("test-unregistered", nullptr);
}

TEST_F(AudioAssistantTest, ShotOfNoneTouchesNothing) {
    rig.RunToWindowStart();
    AudioAssistant::Shot(TypeSound::None);
    // RunToWindowStart pushes None itself but waits for the clear, so an entry found here could
    // only come from the shot.
    EXPECT_TRUE(AudioAssistant::MixBuffer.empty());
    EXPECT_FALSE(rig.sfx->IsPlaying());
}

TEST_F(AudioAssistantTest, ASoundMissingFromTheTablePlaysTheButtonClick) {
    // Dead4 has no row in the rig's table, unlike Hit3, which has a row but no clip and stays
    // silent.
    AudioAssistant::Shot(TypeSound::Dead4);
    ASSERT_TRUE(rig.sfx->IsPlaying());
    EXPECT_EQ(AudioAssistant::ClipOf(rig.config->audioCfg, TypeSound::Dead4), rig.click);
}

TEST_F(AudioAssistantTest, TheFirstTrackFadesInFromSilence) {
    rig.assistant->PlayMusic("Bg", 0.3f, 0);
    EXPECT_EQ(rig.assistant->currentTrack, "Bg");
    ASSERT_TRUE(rig.music->Clip()) << "no fade-out without a clip: the clip is set at once";
    // The table lists "Bg" twice and the pick is random, so either clip is right.
    EXPECT_TRUE(rig.music->Clip() == rig.bg || rig.music->Clip() == rig.bg2);
    EXPECT_FALSE(rig.music->IsPlaying()) << "it waits a frame before it starts";

    std::vector<float> volumes;
    for (int i = 0; i < 20; ++i) {
        Run(1);
        EXPECT_TRUE(rig.music->IsPlaying());
        volumes.push_back(rig.music->volume);
    }
    EXPECT_FLOAT_EQ(volumes[0], 0.0f);
    // The second frame is one step up: 0.02 x 0.5 = 0.01.
    EXPECT_FLOAT_EQ(volumes[1], 0.02f * rig.assistant->MusicVolume());
    for (size_t i = 1; i < volumes.size(); ++i) EXPECT_GE(volumes[i], volumes[i - 1]);
    // Steps of 0.02 alone would reach just 0.19 by the twentieth frame, so this also needs the
    // fade to finish on the full volume.
    EXPECT_FLOAT_EQ(volumes.back(), 0.5f) << "the table's 0.5 times the player's 1.0";
    EXPECT_FLOAT_EQ(rig.assistant->MusicVolume(), 0.5f);
}

TEST_F(AudioAssistantTest, ChangingTrackFadesTheOldOneDownThenTheNewOneUp) {
    rig.assistant->PlayMusic("Alt", 0.3f, 0);
    // Lets the first track reach full volume, so the change starts from a known level.
    Run(20);
    ASSERT_EQ(rig.music->Clip(), rig.alt);

    rig.assistant->PlayMusic("Bg", 0.3f, 0);
    EXPECT_FLOAT_EQ(rig.music->volume, 0.3f * 0.5f) << "the volume drops at once to 30 %";
    float previous = rig.music->volume;
    int framesOnOldTrack = 0;
    while (rig.music->Clip() == rig.alt && framesOnOldTrack < 30) {
        Run(1);
        // Once the clip has changed, the volume belongs to the new track's fade-in and must stay
        // out of the falling check.
        if (rig.music->Clip() != rig.alt) break;
        EXPECT_LT(rig.music->volume, previous);
        previous = rig.music->volume;
        ++framesOnOldTrack;
    }
    // 0.3 / 0.02 is 15 steps; the tolerance allows for the frame in which the clip changes.
    EXPECT_NEAR(framesOnOldTrack, 14, 1) << "0.3 s of 0.02 steps";
    Run(20);
    EXPECT_TRUE(rig.music->IsPlaying());
    EXPECT_FLOAT_EQ(rig.music->volume, 0.5f);
    EXPECT_TRUE(rig.music->Clip() == rig.bg || rig.music->Clip() == rig.bg2);
}

TEST_F(AudioAssistantTest, ANameListedTwicePicksEitherTrackAndAnEmptyNameChangesNothing) {
    std::set<eng::AudioClipPtr> picked;
    // Stops as soon as both tracks were seen. With even odds, twenty tries would miss one about
    // once in 500,000 runs.
    for (int attempt = 0; attempt < 20 && picked.size() < 2; ++attempt) {
        // Without a clip there is no fade-out, so PlayMusic sets its pick at once and the next
        // line reads this attempt's choice.
        rig.music->SetClip(nullptr);
        rig.assistant->PlayMusic("Bg", 0, 0);
        picked.insert(rig.music->Clip());
    }
    EXPECT_EQ(picked, (std::set<eng::AudioClipPtr>{rig.bg, rig.bg2}));

    Run(5);
    const eng::AudioClipPtr playing = rig.music->Clip();
    rig.assistant->PlayMusic("", 0.3f, 0);
    // Longer than a 0.3 fade-out takes, so a track change set off by the empty name would show by
    // now.
    Run(20);
    EXPECT_EQ(rig.music->Clip(), playing);
    EXPECT_EQ(rig.assistant->currentTrack, "Bg");
    EXPECT_TRUE(rig.music->IsPlaying());
}

TEST_F(AudioAssistantTest, SettingsChangesSetBothVolumes) {
    rig.gm->data.setting.soundVolume = 0;
    rig.gm->data.setting.musicVolume = 0.5f;
    // The new settings reach the sources through this event; the music becomes 0.5 x 0.5 = 0.25.
    rig.managers.hub->OnUpdateSetting.Dispatch();
    EXPECT_FLOAT_EQ(rig.sfx->volume, 0.0f);
    EXPECT_FLOAT_EQ(rig.music->volume, 0.25f);
    EXPECT_FLOAT_EQ(rig.assistant->MusicVolume(), 0.25f);

    // Fading out and back in both act within the call, as no frame runs in between.
    rig.assistant->FadeOutMusic();
    EXPECT_FLOAT_EQ(rig.music->volume, 0.1f);
    rig.assistant->FadeInMusic();
    EXPECT_FLOAT_EQ(rig.music->volume, 0.25f);
}

TEST_F(AudioAssistantTest, PauseAndPlayAgainHoldTheMusic) {
    rig.assistant->PlayMusic("Alt", 0, 0);
    // Music starts a frame after PlayMusic even with no fade, so it needs frames before it can be
    // paused.
    Run(2);
    ASSERT_TRUE(rig.music->IsPlaying());
    rig.assistant->Pause();
    EXPECT_FALSE(rig.music->IsPlaying());
    rig.assistant->PlayAgain();
    EXPECT_TRUE(rig.music->IsPlaying());
}

TEST_F(AudioAssistantTest, TheListenerWaitsUnderThePlayerDuringLoadsAndRidesTheNewCamera) {
    auto& loader = eng::GameObject::Create("LoadingManager").AddComponent<LoadingManager>();
    eng::Ref<eng::Camera> lastCamera;
    rig.managers.gameplayBuilder = [&](eng::Scene&) {
        eng::GameObject& cam = eng::GameObject::Create("Main Camera");
        cam.SetTag(eng::Camera::mainCameraTag);
        // Each build puts its camera 10 further along x, so the position check below can tell the
        // new camera from the old one.
        cam.GetTransform().SetPosition({rig.managers.gameplayBuilds * 10.0f, 5, 0});
        lastCamera = &cam.AddComponent<eng::Camera>();
    };
    eng::Transform& ears = rig.listener->GetTransform();
    eng::Transform& player = rig.assistant->GetTransform();
    // The second load is the harder one: the listener then hangs under the first scene's camera
    // and would be destroyed with it if it were not moved away first.
    for (int load = 1; load <= 2; ++load) {
        loader.LoadScene(SceneIndex::Gameplay, nullptr, false);
        // Checked before any frame runs, so the move must happen inside LoadScene.
        EXPECT_EQ(ears.GetParent(), &player) << "parked when the load starts";
        rig.managers.RunUntil([&] { return ears.GetParent() != &player; });
        ASSERT_TRUE(lastCamera);
        EXPECT_EQ(ears.GetParent(), &lastCamera->GetTransform()) << "load " << load;
        EXPECT_EQ(ears.GetPosition(), lastCamera->GetTransform().GetPosition());
        EXPECT_TRUE(eng::AudioListener::Current()) << "the listener outlived the old scene's camera";
    }
}

TEST_F(AudioAssistantTest, ASecondPlayerRemovesItselfAndTheFirstKeepsPlaying) {
    eng::GameObject& second = eng::GameObject::Create("AudioAssistant 2");
    second.AddComponent<AudioAssistant>();
    EXPECT_EQ(AudioAssistant::Instance(), rig.assistant);
    // The first player stays the instance at once, but the second one's removal needs a frame
    // before the world's count drops to one.
    Run(1);
    EXPECT_EQ(world().FindFirstObjectOfType<AudioAssistant>(), rig.assistant);
    EXPECT_EQ(world().CountObjectsOfType<AudioAssistant>(), 1);
}

} // namespace
