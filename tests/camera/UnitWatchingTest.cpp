// Spectating a unit: the orbit step of its camera on real time, and the spectate button on
// real units of the battlefield.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleFixture.h"
#include "camera/UnitSpectateController.h"
#include "content/PhysicsLayers.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "screens/SpecUnitButton.h"

namespace {

// Checks spectating at two levels: the orbit maths of UnitSpectateController on a bare object,
// then the spectate button and the camera's obstacle handling on real units. The orbit tests feed
// virtual input axes, run frames and compare two values, the target that input moves and the
// camera value that follows it. The button tests go through SpecUnitButton, which switches the
// unit's controller, body interpolation and background sprite together. Virtual axes and the time
// scale outlive a single test, so they have to be put back after use.
constexpr double kFrame = 1.0 / 60.0;

// A spectating rig without a unit: a free-look camera and its controller share one object, and a
// plain transform stands in for the watched body. The pointers don't own anything.
class OrbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Input::Reset();
        eng::GameObject& object = eng::GameObject::Create("Spectate");
        // The rig starts switched off, so that a later active state can be put down to
        // SetSpectating.
        object.SetActive(false);
        cam = &object.AddComponent<eng::VirtualCamera>(
            [](eng::VirtualCamera& v) { v.body = eng::VirtualCameraBody::FreeLook; });
        marker = &eng::GameObject::Create("Indicator", &object.GetTransform()).GetTransform();
        spectate = &object.AddComponent<UnitSpectateController>([&](UnitSpectateController& s) {
            s.freeLookCam = cam;
            s.indicator = marker;
        });
        body = &eng::GameObject::Create("Body").GetTransform();
        // A position away from the origin shows whether the marker really moves to the body; at
        // the origin it would match without moving.
        body->SetPosition({3, 1, 4});
    }
    void TearDown() override {
        eng::Input::Reset();
        // One test freezes the global time scale, which would otherwise carry over into the next.
        eng::Time::SetTimeScale(1);
    }

    eng::World world;
    eng::VirtualCamera* cam = nullptr;
    UnitSpectateController* spectate = nullptr;
    eng::Transform* marker = nullptr;
    eng::Transform* body = nullptr;
};

TEST_F(OrbitTest, HorizontalTargetMovesByRotSpeedOverFiftyPerFrameAndTheCameraClosesTheGap) {
    spectate->SetSpectating(true, body);
    eng::Input::SetVirtualAxis("Horizontal Rot", 1);
    world.Frame(kFrame);
    // The target moves by axis * 4.5 / 50 per frame, whatever the frame length: 1 * 4.5 / 50 =
    // 0.09.
    EXPECT_NEAR(spectate->TargetXAxisValue(), 0.09f, 1e-6f);
    // The fraction 15 * (real frame time) of the gap.
    // (The wrap through ±180 costs a few float steps of precision.)
    EXPECT_NEAR(cam->freeLook.xAxisValue, 0.09f * 15 * eng::Time::UnscaledDeltaTime(), 2e-5f);
    // Counting starts at 1 because one frame has already run; ten frames of 0.09 make 0.9.
    for (int i = 1; i < 10; ++i) world.Frame(kFrame);
    EXPECT_NEAR(spectate->TargetXAxisValue(), 0.9f, 1e-5f);

    // A long frame closes the whole gap (the fraction is capped at 1).
    eng::Input::SetVirtualAxis("Horizontal Rot", 0);
    // 15 * 0.2 would be 3 times the gap, and without the cap the camera would shoot past the
    // target. The axis is released first, so the target stays at 0.9.
    world.Frame(0.2);
    EXPECT_NEAR(cam->freeLook.xAxisValue, 0.9f, 1e-5f);
}

TEST_F(OrbitTest, OrbitRunsOnRealTimeWhileTheGameIsFrozen) {
    spectate->SetSpectating(true, body);
    eng::Time::SetTimeScale(0);
    eng::Input::SetVirtualAxis("Horizontal Rot", 10);
    world.Frame(kFrame);
    // An axis of 10 moves the target by 0.9 in one frame. With scaled time the fraction would be 0
    // and the camera would not move at all.
    EXPECT_NEAR(cam->freeLook.xAxisValue, 0.9f * 15 * eng::Time::UnscaledDeltaTime(), 1e-5f);
}

TEST_F(OrbitTest, VerticalValueStopsExactlyAtTheEndsOfTheOrbit) {
    spectate->SetSpectating(true, body);
    eng::Input::SetVirtualAxis("Vertical Rot", 1); // pushing up lowers the value
    for (int i = 0; i < 2000; ++i) world.Frame(0.1);
    EXPECT_EQ(cam->freeLook.yAxisValue, 0.0f);
    eng::Input::SetVirtualAxis("Vertical Rot", -1);
    // The value has to cross the whole range from 0 to 1 here, and input held against the first
    // end for so long must not keep it from coming back.
    for (int i = 0; i < 2000; ++i) world.Frame(0.1);
    EXPECT_EQ(cam->freeLook.yAxisValue, 1.0f);
}

TEST_F(OrbitTest, HorizontalValueIsWrappedIntoMinus180To180) {
    struct Case {
        float in, out;
    };
    // The range is half open: -180 belongs to it and 180 does not, so 180 becomes -180. Values
    // more than one turn away wrap as well: 540 - 720 = -180 and -725 + 720 = -5.
    const std::vector<Case> cases = {{190, -170}, {-190, 170},  {0, 0},      {179, 179},
                                     {180, -180}, {-180, -180}, {540, -180}, {-725, -5}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(UnitSpectateController::WrapHorizontal(c.in), c.out) << c.in;

    // Through the orbit step: a smoothed value of 190 is written as -170.
    spectate->SetSpectating(true, body);
    // The step formula solved for the axis, so that one frame moves the target by exactly 190. The
    // 0.2 s frame then closes the whole gap, and 190 - 360 = -170 is written.
    eng::Input::SetVirtualAxis("Horizontal Rot", 190.0f * 50 / 4.5f);
    world.Frame(0.2);
    EXPECT_NEAR(cam->freeLook.xAxisValue, -170.0f, 1e-3f);
}

TEST_F(OrbitTest, EveryStartOfSpectatingBeginsHalfWayUpAtZeroAndTheMarkerRidesTheBody) {
    spectate->SetSpectating(true, body);
    EXPECT_TRUE(spectate->GetGameObject().IsActiveSelf());
    EXPECT_EQ(marker->GetParent(), body);
    EXPECT_EQ(marker->GetPosition(), body->GetPosition());
    // Moves the orbit away from its starting values; otherwise the checks after the second start
    // would pass without any reset.
    eng::Input::SetVirtualAxis("Horizontal Rot", 100);
    eng::Input::SetVirtualAxis("Vertical Rot", 100);
    world.Frame(0.2);
    eng::Input::SetVirtualAxis("Horizontal Rot", 0);
    eng::Input::SetVirtualAxis("Vertical Rot", 0);

    spectate->SetSpectating(false, body);
    EXPECT_FALSE(spectate->GetGameObject().IsActiveSelf());
    // The marker must come home when spectating stops, or it would stay attached to the body.
    EXPECT_EQ(marker->GetParent(), &spectate->GetTransform());
    EXPECT_EQ(marker->GetLocalPosition(), glm::vec3(0.0f));

    spectate->SetSpectating(true, body);
    // No frame has run since the start, so SetSpectating itself must have written these. Targets
    // and camera values are both checked, because a stale target would pull the camera away again
    // on the next frame.
    EXPECT_EQ(cam->freeLook.xAxisValue, 0.0f);
    EXPECT_EQ(cam->freeLook.yAxisValue, 0.5f);
    EXPECT_EQ(spectate->TargetXAxisValue(), 0.0f);
    EXPECT_EQ(spectate->TargetYAxisValue(), 0.5f);
}

// ---- the spectate button on real units ----

class SpecUnitButtonTest : public BattleFixture {
protected:
    // Builds a button with its child objects and wires its fields by hand. Init is left to the
    // caller, since the tests differ in when the unit dies and which callbacks they pass.
    SpecUnitButton& MakeButton() {
        eng::GameObject& object = eng::GameObject::Create("Spec Button");
        eng::GameObject& mark = eng::GameObject::Create("Dead", &object.GetTransform());
        mark.SetActive(false);
        eng::Image& bg = object.AddComponent<eng::Image>();
        eng::Image& icon = eng::GameObject::Create("Icon", &object.GetTransform()).AddComponent<eng::Image>();
        return object.AddComponent<SpecUnitButton>([&](SpecUnitButton& b) {
            b.unitIcon = &icon;
            b.bg = &bg;
            // The two sprites have different shapes, so a test can tell the toggle state from the
            // background's shape alone.
            b.toggleOn = eng::Sprite::Rounded(10);
            b.toggleOff = eng::Sprite::CircleShape();
            b.deadIndicator = &mark;
        });
    }
    // Deals far more damage than a unit has health. ASSERT_TRUE returns from the enclosing
    // function, which must be void, so a failure here ends the helper but not the calling test.
    static void Kill(Unit& unit) {
        bool dead = false;
        unit.GetHit(1e6f, 0, dead);
        ASSERT_TRUE(dead);
    }
};

TEST_F(SpecUnitButtonTest, DeadMarkShowsAtOnceForADeadUnitAndOnDeathForALiveOne) {
    Unit& fallen = Place(melee, Battlefield::kBlueZoneCenter);
    Kill(fallen);
    SpecUnitButton& late = MakeButton();
    // The death event fired before this button existed, so Init has to look at the unit's present
    // state as well as listen.
    late.Init(fallen, {}, {});
    EXPECT_TRUE(late.deadIndicator->IsActiveSelf());

    Unit& alive = Place(ranged, Battlefield::kBlueZoneCenter + glm::vec3(3, 0, 0));
    SpecUnitButton& early = MakeButton();
    early.Init(alive, {}, {});
    EXPECT_FALSE(early.deadIndicator->IsActiveSelf());
    Kill(alive);
    // Checked without running a frame: the death event must show the mark within the killing hit.
    EXPECT_TRUE(early.deadIndicator->IsActiveSelf());
}

TEST_F(SpecUnitButtonTest, ToggleFollowsTheUnitSmoothlyAndRunsTheMatchingCallback) {
    Unit& unit = Place(melee, Battlefield::kBlueZoneCenter);
    SpecUnitButton& button = MakeButton();
    int on = 0, off = 0;
    button.Init(
        unit, [&] { ++on; }, [&] { ++off; });
    UnitSpectateController& spectate = *unit.SpectateController();
    ASSERT_FALSE(spectate.GetGameObject().IsActiveSelf());

    button.ToggleSpectating();
    EXPECT_TRUE(button.IsSpectating());
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(spectate.GetGameObject().IsActiveSelf());
    EXPECT_EQ(spectate.indicator->GetParent(), &unit.Rb()->GetTransform());
    // Physics moves the body in fixed steps; interpolation smooths the motion between them while
    // the camera watches. It is switched off again when spectating ends.
    EXPECT_EQ(unit.Rb()->interpolation, eng::RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(button.bg->sprite.shape, eng::ImageShape::RoundedRectangle);

    button.ToggleSpectating();
    EXPECT_EQ(off, 1);
    EXPECT_FALSE(spectate.GetGameObject().IsActiveSelf());
    EXPECT_EQ(unit.Rb()->interpolation, eng::RigidbodyInterpolation::None);
    EXPECT_EQ(button.bg->sprite.shape, eng::ImageShape::Circle);
}

TEST_F(SpecUnitButtonTest, SettingTheSameStateAgainDoesNotResetTheOrbit) {
    Unit& unit = Place(melee, Battlefield::kBlueZoneCenter);
    SpecUnitButton& button = MakeButton();
    int callbacks = 0;
    button.Init(
        unit, [&] { ++callbacks; }, [&] { ++callbacks; });
    button.SetSpectating(true);
    eng::Input::SetVirtualAxis("Horizontal Rot", 100);
    Frames(1, 0.2);
    eng::Input::SetVirtualAxis("Horizontal Rot", 0);
    const float orbit = unit.SpectateController()->freeLookCam->freeLook.xAxisValue;
    ASSERT_NE(orbit, 0.0f);

    button.SetSpectating(true);
    // A restart would have put the value back to 0. No frame runs in between, so exact equality is
    // fair.
    EXPECT_EQ(unit.SpectateController()->freeLookCam->freeLook.xAxisValue, orbit);
    EXPECT_EQ(callbacks, 0) << "SetSpectating runs no callback";
    eng::Input::Reset();
}

TEST_F(SpecUnitButtonTest, ADestroyedButtonStopsListeningToItsUnit) {
    Unit& unit = Place(melee, Battlefield::kBlueZoneCenter);
    // The unit may have listeners of its own, so the checks compare against this count and not
    // against 0.
    const int before = unit.onDead.Count();
    SpecUnitButton& button = MakeButton();
    button.Init(unit, {}, {});
    button.Init(unit, {}, {});
    EXPECT_EQ(unit.onDead.Count(), before + 1) << "no duplicate listener";
    eng::Destroy(button.GetGameObject());
    // Destruction lands at the end of the frame, so the listener count is read only after one has
    // run.
    Frames(1);
    EXPECT_EQ(unit.onDead.Count(), before);
    // A listener left behind would be called here on a button that no longer exists.
    Kill(unit);
}

// The orbit camera on real bodies: low behind the watched fighter (the bottom rig, 4 m out),
// with another fighter standing where the orbit would put the camera, one crowding the
// watched fighter's back, or nobody.
TEST_F(SpecUnitButtonTest, OrbitCameraStaysOutOfTheFightersAroundTheWatchedOne) {
    struct Case {
        const char* what;
        // Zero can serve as the mark for nobody because no case places a neighbour at z = 0.
        float neighbourZ; // 0: nobody
        float minOut, maxOut;
    };
    // The neighbours stand behind this spot on the z axis: -10 is 4 m back, the orbit's own
    // distance, and -7.2 is 1.2 m back.
    const glm::vec3 at{0, 0, -6};
    for (const Case& c :
         {Case{"nobody near", 0, 4.0f, 4.1f}, Case{"one where the orbit ends", -10, 0.5f, 3.4f},
          Case{"one at the watched fighter's back", -7.2f, 1.9f, 4.1f}}) {
        SCOPED_TRACE(c.what);
        Unit& watched = Place(melee, at);
        Unit* neighbour = c.neighbourZ != 0 ? &Place(melee, {0, 0, c.neighbourZ}) : nullptr;
        Frames(2);
        eng::VirtualCamera& cam = *watched.SpectateController()->freeLookCam;
        // The axes are written directly and the pose is asked for on demand, so neither input nor
        // smoothing plays a part.
        cam.freeLook.xAxisValue = 0;
        cam.freeLook.yAxisValue = 0;
        const glm::vec3 lookAt =
            watched.GetTransform().GetPosition() + glm::vec3(0, cam.freeLook.lookAtHeight, 0);
        const glm::vec3 pos = cam.TargetPose().position;
        const glm::vec3 out = pos - lookAt;
        EXPECT_NEAR(out.x, 0, 1e-4f);
        EXPECT_LT(out.z, 0) << "still behind";
        EXPECT_GE(glm::length(out), c.minOut);
        EXPECT_LE(glm::length(out), c.maxOut);
        // Nothing but the watched fighter within the near plane's reach (0.35 m at 55 degrees).
        for (eng::Collider* col : eng::Physics::OverlapSphere(pos, 0.36f))
            EXPECT_TRUE(col->GetTransform().IsChildOf(watched.GetTransform()) ||
                        &col->GetTransform() == &watched.GetTransform() ||
                        col->GetGameObject().GetLayer() == PhysicsLayers::Ground)
                << col->GetGameObject().GetName();
        // All cases share one world, so a fighter left standing would be an obstacle in the next
        // case. The extra frame lets the removal finish.
        if (neighbour) field.controller->RemoveUnit(*neighbour);
        field.controller->RemoveUnit(watched);
        Frames(1);
    }
}

} // namespace
