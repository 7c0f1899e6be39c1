// Positional sound emitters on units, and haptic feedback behind the player's setting.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Haptics.h"
#include "ui/AudioTestRig.h"
#include "ui/Sfx3D.h"
#include "ui/ZelVibrate.h"

using audiotest::AudioRig;

namespace {

// Two fixtures cover feedback that depends on the player's settings. Sfx3DTest puts emitters on
// units in the audio rig and checks their sources, the captured output and their subscription to
// settings changes. ZelVibrateTest records the haptic requests that reach the engine, through an
// observer, and compares them with the kinds asked for.
class Sfx3DTest : public ::testing::Test {
protected:
    Sfx3D& MakeUnit(const glm::vec3& at) {
        eng::GameObject& unit = eng::GameObject::Create("Unit");
        unit.GetTransform().SetPosition(at);
        return unit.AddComponent<Sfx3D>();
    }
    AudioRig rig;
};

TEST_F(Sfx3DTest, TakesOrAddsAFullyPositionalSource) {
    Sfx3D& added = MakeUnit({0, 0, 0});
    ASSERT_TRUE(added.Source());
    EXPECT_FLOAT_EQ(added.Source()->spatialBlend, 1.0f);

    eng::GameObject& unit = eng::GameObject::Create("Unit with a source");
    eng::AudioSource& own = unit.AddComponent<eng::AudioSource>();
    // A source already on the unit is reused, not doubled, and its spatial blend is changed to
    // fully positional.
    EXPECT_EQ(unit.AddComponent<Sfx3D>().Source(), &own);
    EXPECT_FLOAT_EQ(own.spatialBlend, 1.0f);
}

TEST_F(Sfx3DTest, ShotsPlayAtTheirPitchFromTheUnitsPlaceWithoutAMixBuffer) {
    Sfx3D& right = MakeUnit({4, 0, 0}); // the listener is at the origin, facing +Z
    // Capture has to be on before the shots so that their samples are recorded.
    rig.audio.SetCapture(true);
    right.Shot(TypeSound::Hit1, 1.25f);
    right.Shot(TypeSound::Hit1, 1.25f);
    EXPECT_EQ(rig.audio.PlayingVoiceCount(), 2) << "positional sounds overlap freely";
    EXPECT_FLOAT_EQ(right.Source()->pitch, 1.25f);
    rig.managers.Run(4);
    const std::vector<float>& heard = rig.audio.Captured();
    float left = 0, rightEar = 0;
    // The samples are interleaved, left at even and right at odd indices. The loop keeps the peak
    // of each ear and skips an incomplete last pair.
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        left = std::max(left, std::fabs(heard[i]));
        rightEar = std::max(rightEar, std::fabs(heard[i + 1]));
    }
    EXPECT_GT(rightEar, left * 1.5f) << "a unit on the right is heard on the right";
}

TEST_F(Sfx3DTest, VolumeFollowsTheSettingOnlyWhenASettingsChangeIsAnnounced) {
    rig.gm->data.setting.soundVolume = 0.5f;
    Sfx3D& unit = MakeUnit({0, 0, 0});
    // The setting was already 0.5 when the unit was made, yet the source keeps its volume of 1
    // until OnUpdateSetting is dispatched. After that it is 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(unit.Source()->volume, 1.0f) << "nothing is applied at creation";
    rig.managers.hub->OnUpdateSetting.Dispatch();
    EXPECT_FLOAT_EQ(unit.Source()->volume, 0.8f * 0.5f);
}

TEST_F(Sfx3DTest, ADestroyedEmitterStopsListening) {
    // Compared as a difference, so listeners the rig itself may have added do not matter.
    const int before = rig.managers.hub->OnUpdateSetting.Count();
    Sfx3D& unit = MakeUnit({0, 0, 0});
    EXPECT_EQ(rig.managers.hub->OnUpdateSetting.Count(), before + 1);
    eng::Destroy(unit.GetGameObject());
    rig.managers.Run(1);
    EXPECT_EQ(rig.managers.hub->OnUpdateSetting.Count(), before);
}

class ZelVibrateTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Haptics::SetObserver([this](const eng::HapticRequest& r) { requests.push_back(r); });
    }
    // The observer captures this fixture, so it must be removed before the fixture is destroyed,
    // or a later request would write to a dead object.
    void TearDown() override { eng::Haptics::SetObserver({}); }

    // Declared before gm because members are initialised in order, and gm's initialiser creates
    // its object in the world held here.
    gametest::ManagersRig managers;
    GameManager* gm = &eng::GameObject::Create("GameManager").AddComponent<GameManager>([](GameManager& g) {
        g.SetEnabled(false);
    });
    std::vector<eng::HapticRequest> requests;
};

TEST_F(ZelVibrateTest, AsksForEveryKindOnEveryControllerWhenTheSettingIsOn) {
    for (int kind = 0; kind <= static_cast<int>(ZelHapticTypes::None); ++kind)
        ZelVibrate::Haptic(static_cast<ZelHapticTypes>(kind));
    // The loop makes ten calls, None being the last value, and nine requests arrive.
    ASSERT_EQ(requests.size(), 9u) << "None asks for nothing";
    for (size_t i = 0; i < requests.size(); ++i) {
        // Kinds pass through by number, so the order of the two enums has to stay the same.
        EXPECT_EQ(static_cast<int>(requests[i].kind), static_cast<int>(i));
        EXPECT_TRUE(requests[i].allowControllers);
        EXPECT_EQ(requests[i].controllerId, -1);
    }
}

TEST_F(ZelVibrateTest, DoesNothingForAnyKindWhenTheSettingIsOff) {
    // Read at each call: unlike the sound volume, this setting needs no announcement to take
    // effect.
    gm->data.setting.haptic = false;
    for (int kind = 0; kind <= static_cast<int>(ZelHapticTypes::None); ++kind)
        ZelVibrate::Haptic(static_cast<ZelHapticTypes>(kind));
    EXPECT_TRUE(requests.empty());
}

} // namespace
