// The play screen's speed control, tapped through the real interface ray caster on the real
// gameplay scene: pause and the speeds, the desktop keys, the control dimmed and deaf during
// the end-of-battle slow-down, hidden under the result, and 1x again after the restart.
#include "screens/ScreenRig.h"

#include "camera/UnitSpectateController.h"
#include "engine/anim/Animator.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/AnimatorParam.h"
#include "screens/SpecUnitButton.h"
#include "screens/TimeControl.h"
#include "ui/ZelButton.h"

namespace screentest {
namespace {

// Places units on the loaded battlefield, starts the battle and works the speed control with taps
// and keys while frames run. Each test calls StartWith first, since the other helpers dereference
// the PlayScreen that exists only once the battle has begun. Results are read from two sides:
// TimeManager holds the chosen speed, eng::Time the scale in force, and the two part during the
// end-of-battle slow-down.
class TimeControlTest : public ScreenRig {
protected:
    // A failed ASSERT here leaves just this helper, so the calling test still carries on.
    void StartWith(int blue, int red) {
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < (side == 0 ? blue : red); ++i) {
                // Units stand in a row 3 apart, starting 6 left of the zone centre: two units get
                // x offsets -6 and -3.
                glm::vec3 p = (side == 0 ? Battlefield::kBlueZoneCenter : Battlefield::kRedZoneCenter) +
                              glm::vec3(-6.0f + 3.0f * i, 0, 0);
                p.y = Battlefield::GroundHeight(p.x, p.z);
                ASSERT_TRUE(Controller().SpawnUnit(Type(0), p));
            }
        ArrangeTeamScreen::Instance()->StartBattle();
        Frame(30);
        ASSERT_NE(PlayScreen::Instance(), nullptr);
    }
    PlayScreen& Screen() { return *PlayScreen::Instance(); }
    TimeControl& Control() { return *Screen().timeControl->GetComponent<TimeControl>(); }
    ZelButton& SpeedButton(const char* name) {
        return *Screen().timeControl->GetTransform().Find(name)->GetGameObject().GetComponent<ZelButton>();
    }
    static float Speed() { return TimeManager::Instance()->Speed(); }
};

TEST_F(TimeControlTest, TappingPicksTheSpeedAndPauseStopsGameTimeOnly) {
    StartWith(2, 2);
    EXPECT_TRUE(Screen().timeControl->IsActiveInHierarchy());
    EXPECT_EQ(TimeControl::CurrentIndex(), 3u) << "a battle starts at 1x";

    // The order matters to the steps after the loop: Pause comes last, so the game stays paused,
    // and Normal comes just before it, so 1x is the speed to resume.
    const struct {
        const char* button;
        float speed;
    } table[] = {{"Double", 2}, {"Quarter", 0.25f}, {"Half", 0.5f}, {"Normal", 1}, {"Pause", 0}};
    for (const auto& row : table) {
        Tap(SpeedButton(row.button));
        EXPECT_EQ(Speed(), row.speed) << row.button;
        EXPECT_EQ(eng::Time::TimeScale(), row.speed) << row.button;
        EXPECT_EQ(Control().backgrounds[TimeControl::CurrentIndex()]->sprite.outlineWidth,
                  Control().selected.outlineWidth)
            << "the current speed is highlighted";
    }

    // Paused: no game time, no physics, but the orbit camera still follows the finger.
    const double game = eng::Time::TimeAsDouble();
    // Both counters are read after the pause took hold, so the two dozen frames of tapping,
    // dragging and waiting below must leave them exactly equal.
    const int64_t steps = eng::Time::FixedStepCount();
    SpecUnitButton& first = *Screen().SpecUnitButtons().front();
    Tap(first);
    ASSERT_TRUE(first.IsSpectating());
    const eng::VirtualCamera& orbit = *first.GetUnit()->SpectateController()->freeLookCam;
    const float before = orbit.freeLook.xAxisValue;
    Drag({200, 900}, {800, 900}, 10);
    Frame(10);
    EXPECT_NE(orbit.freeLook.xAxisValue, before);
    EXPECT_EQ(eng::Time::TimeAsDouble(), game);
    EXPECT_EQ(eng::Time::FixedStepCount(), steps);

    // Space resumes at the speed before the pause; plus and minus step and stop at the ends.
    eng::Input::InjectKeyDown(eng::Key::Space);
    Frame();
    EXPECT_EQ(Speed(), 1.0f);
    // Each key press gets its own frame. Presses beyond the fastest speed must leave it at 2x.
    for (int i = 0; i < 3; ++i) {
        eng::Input::InjectKeyDown(eng::Key::Plus);
        Frame();
    }
    EXPECT_EQ(Speed(), 2.0f);
    // Going by the speeds tapped above, 2x to 0.25x takes three steps, so the last two presses
    // must have no effect.
    for (int i = 0; i < 5; ++i) {
        eng::Input::InjectKeyDown(eng::Key::Left);
        Frame();
    }
    EXPECT_EQ(Speed(), 0.25f) << "the keys step down to the slowest speed, not into the pause";
    // Space twice pauses and resumes, and must bring back 0.25x, not 1x.
    eng::Input::InjectKeyDown(eng::Key::Space);
    Frame();
    eng::Input::InjectKeyDown(eng::Key::Space);
    Frame();
    EXPECT_EQ(Speed(), 0.25f);
}

TEST_F(TimeControlTest, TheSlowDownLocksTheControlAndTheRestartResetsItToOne) {
    StartWith(2, 1);
    Tap(SpeedButton("Double"));
    ASSERT_EQ(Speed(), 2.0f);
    bool ended = false;
    bool sawLocked = false;
    // The listener writes to a local by reference, so it is removed right after the loop, before
    // the ASSERT that could leave the test.
    Controller().onBattleEnd.AddListener(this, 1, [&](BattleResult) { ended = true; });
    // The cap is 7200 frames, 120 s at 60 a second, so a battle that never ends fails the test
    // instead of hanging it.
    for (int i = 0; i < 60 * 120 && !ended; ++i) {
        Frame();
        // The flag limits these checks to the first frame seen in the slow-down.
        if (TimeManager::Instance()->IsSettingTimeScale() && !sawLocked) {
            sawLocked = true;
            EXPECT_FALSE(Control().group->interactable);
            Tap(SpeedButton("Pause")); // a tap on the dimmed control changes nothing
            // Speed() still reports the player's choice while the slow-down drives the engine's
            // scale.
            EXPECT_EQ(Speed(), 2.0f);
        }
    }
    Controller().onBattleEnd.RemoveListener(this, 1);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(sawLocked);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f) << "the freeze ends at 0 from 2x";
    Frame(2);
    EXPECT_FALSE(Screen().timeControl->IsActiveSelf()) << "hidden under the result";
    Frame(60); // the end panel springs up

    Tap(*Screen()
             .endPanelAnimator->GetTransform()
             .Find("Window/Restart")
             ->GetGameObject()
             .GetComponent<ZelButton>());
    managers.RunUntil([] { return ArrangeTeamScreen::Instance() != nullptr; }, 600);
    Frame(5);
    EXPECT_EQ(Speed(), 1.0f);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    // The physics step must return to its initial length along with the scale.
    EXPECT_EQ(eng::Time::FixedDeltaTime(), TimeManager::Instance()->InitTimeStep());
}

} // namespace
} // namespace screentest
