/*
 * Drives animators through whole world frames of chosen length and checks the resulting bone
 * poses, state information, events and warnings. Controllers are built in code from tiny clips,
 * mostly ones that hold a bone at a fixed yaw, so the yaw of the "Arm" object tells which state or
 * blend was applied. The fixture supplies a world with a model and its arm, and the last tests
 * build worlds of their own to look at the system behind the animators. Within a frame, parameters
 * set beforehand or in Update are evaluated first, then poses are written, then events are
 * delivered. Expected values depend on the exact number and length of the frames, so changing
 * either means working them out again.
 */
#include "engine/anim/Animator.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace eng {
namespace {

// The tests use these hashes and the plain names side by side; both must reach the same parameter.
const int kMovement = StringToHash("Movement");
const int kAttack = StringToHash("Attack");

// A clip that holds the bone "Arm" at one yaw (and, if given, one position) for `length`.
std::shared_ptr<AnimationClip> Hold(const std::string& name, float yaw, bool loop, float length,
                                    const glm::vec3* position = nullptr) {
    // Equal keys at 0 and at `length` keep the pose constant and give the clip its duration, which
    // exit times, loops and events depend on.
    auto clip = std::make_shared<AnimationClip>(name, loop);
    for (float t : {0.0f, length}) {
        clip->AddEulerKey("Arm", t, {0, yaw, 0});
        if (position) clip->AddPositionKey("Arm", t, *position);
    }
    return clip;
}

// Idle (yaw 0) ⇄ Run (yaw 90) on Movement, Idle → Punch (yaw 45, tagged "Attack", 0.5 s)
// on the trigger Attack and back at its end, any state → Death (yaw -90) on Dead.
std::shared_ptr<AnimatorController> Locomotion(float fade) {
    // `fade` applies to Idle ⇄ Run and to Death; the punch is entered and left without a fade.
    // With fade 0 a switch shows its full pose in the same frame.
    auto c = std::make_shared<AnimatorController>("test");
    c->AddFloat("Movement");
    c->AddTrigger("Attack");
    c->AddTrigger("Dead");
    // Idle and Run also key a position, so a fade between them has a translation to blend; Punch
    // and Death key the rotation alone.
    const glm::vec3 origin(0.0f), ahead(2, 0, 0);
    const int idle = c->AddState("Idle", Hold("idle", 0, true, 1.0f, &origin));
    const int run = c->AddState("Run", Hold("run", 90, true, 0.5f, &ahead));
    const int punch = c->AddState("Punch", Hold("punch", 45, false, 0.5f), 1.0f, "Attack");
    const int death = c->AddState("Death", Hold("death", -90, false, 0.5f));
    c->AddTransition(
        idle,
        {.destination = run, .conditions = {AnimatorCondition::Greater("Movement", 0.1f)}, .duration = fade});
    c->AddTransition(
        run,
        {.destination = idle, .conditions = {AnimatorCondition::Less("Movement", 0.1f)}, .duration = fade});
    c->AddTransition(idle,
                     {.destination = punch, .conditions = {AnimatorCondition::If("Attack")}, .duration = 0});
    // The exit time is a fraction of the state's length, so 1.0 means the end of the 0.5 s clip;
    // no condition is needed besides it.
    c->AddTransition(punch, {.destination = idle, .hasExitTime = true, .exitTime = 1.0f, .duration = 0});
    c->AddAnyStateTransition(
        {.destination = death, .conditions = {AnimatorCondition::If("Dead")}, .duration = fade});
    return c;
}

// Records the animation events delivered to its object.
class EventRecorder final : public Component, public IAnimationEventReceiver {
public:
    // The answer given to the animator: false means the event was not handled, and an event nobody
    // handles leads to a warning.
    bool handles = true;
    std::vector<std::string> calls;
    std::vector<AnimationEventArgs> args;

    bool OnAnimationEvent(std::string_view name, const AnimationEventArgs& a) override {
        calls.emplace_back(name);
        args.push_back(a);
        return handles;
    }
};

// Collects warnings while alive.
class WarningCapture {
public:
    WarningCapture() {
        // The sink captures `this`, so the previous one has to be put back before this object
        // dies. Meanwhile messages of other levels are dropped, not passed on.
        _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    ~WarningCapture() { Log::SetSink(std::move(_previous)); }
    std::vector<std::string> warnings;

private:
    Log::Sink _previous;
};

// A fresh world for each test, holding a model with one child named "Arm", the path the clips use
// for their bone.
class AnimatorTest : public ::testing::Test {
protected:
    Animator& AddAnimator(std::shared_ptr<const AnimatorController> controller) {
        // The controller is set inside the AddComponent callback, so the bones are already bound
        // when this returns; a test that expects binding warnings must start its capture before
        // calling it.
        return model.AddComponent<Animator>([&](Animator& a) { a.SetController(std::move(controller)); });
    }
    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
    static float AngleToYaw(const Transform& t, float yaw) {
        // The angle between the two rotations, so it has no sign and 0 means a match.
        return Angle(t.GetLocalRotation(), QuatFromEuler({0, yaw, 0}));
    }

    // Members initialise in declaration order: the world has to come before the objects created in
    // it.
    World world;
    GameObject& model = GameObject::Create("Model");
    Transform& arm = GameObject::Create("Arm", &model.GetTransform()).GetTransform();
};

TEST_F(AnimatorTest, MovementSwitchesBetweenIdleAndRun) {
    Animator& animator = AddAnimator(Locomotion(0));
    world.Frame(0.1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_LT(AngleToYaw(arm, 0), 1e-3f);

    animator.SetFloat(kMovement, 0.5f);
    world.Frame(0.1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_LT(AngleToYaw(arm, 90), 1e-3f);
    EXPECT_NEAR(arm.GetLocalPosition().x, 2.0f, 1e-5f);

    // Written by name here and read back by hash below; 0.05 is under the 0.1 threshold, so Run
    // gives way to Idle.
    animator.SetFloat("Movement", 0.05f);
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(animator.GetFloat(kMovement), 0.05f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_LT(AngleToYaw(arm, 0), 1e-3f);
}

TEST_F(AnimatorTest, AttackTriggerPlaysTheTaggedPunchOnceAndReturnsAtItsEnd) {
    Animator& animator = AddAnimator(Locomotion(0));
    animator.SetTrigger(kAttack);
    // The punch is entered at its time 0 in this frame. 0.125 is exact in binary, so four more
    // frames add up to exactly 0.5 s and the exit cannot slip to a fifth.
    world.Frame(0.125);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsTag("Attack"));
    EXPECT_FALSE(animator.IsTriggerSet(kAttack)) << "the transition consumed the trigger";
    EXPECT_LT(AngleToYaw(arm, 45), 1e-3f);

    // 0.5 s of punch at 0.125 s a frame: tagged for three more frames, back to idle on the fourth.
    int taggedFrames = 0;
    for (int i = 0; i < 4; ++i) {
        world.Frame(0.125);
        if (animator.GetCurrentAnimatorStateInfo(0).IsTag("Attack")) ++taggedFrames;
    }
    EXPECT_EQ(taggedFrames, 3);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Frames(8, 0.125);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "one trigger, one punch";
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatUsesItOrForAReset) {
    Animator& animator = AddAnimator(Locomotion(0));
    animator.SetFloat(kMovement, 1);
    world.Frame(0.1);
    animator.SetTrigger("Attack"); // Run has no way to the punch
    // A trigger that no transition of the current state uses stays set across frames instead of
    // expiring.
    Frames(3, 0.1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(animator.IsTriggerSet(kAttack));

    animator.SetFloat(kMovement, 0);
    world.Frame(0.1); // Run → Idle
    world.Frame(0.1); // Idle → Punch with the waiting trigger
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Punch"));

    // Five frames of 0.1 s make up the 0.5 s punch; the sixth leaves room for rounding, as 0.1 has
    // no exact binary form.
    Frames(6, 0.1);
    animator.SetTrigger(kAttack);
    // The reset comes before any frame runs, so no transition gets to see the trigger.
    animator.ResetTrigger(kAttack);
    Frames(3, 0.1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, CrossFadeBlendsLocalRotationAndPosition) {
    Animator& animator = AddAnimator(Locomotion(0.25f));
    animator.SetFloat(kMovement, 1);
    world.Frame(0.125); // the fade starts at weight 0
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the state being left";
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Run"));
    EXPECT_LT(AngleToYaw(arm, 0), 1e-3f);

    // 0.125 s of a 0.25 fade is weight 0.5: yaw goes from 0 to 45 on the way to 90, and x from 0
    // to 1 on the way to 2.
    world.Frame(0.125);
    EXPECT_LT(AngleToYaw(arm, 45), 1e-2f);
    EXPECT_NEAR(arm.GetLocalPosition().x, 1.0f, 1e-5f);

    // The weight reaches 1, and in that same frame Run turns from the next state into the current
    // one.
    world.Frame(0.125);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_LT(AngleToYaw(arm, 90), 1e-3f);
}

TEST_F(AnimatorTest, AnyStateTransitionInterruptsAFadeFromThePoseReached) {
    Animator& animator = AddAnimator(Locomotion(0.5f));
    animator.SetFloat(kMovement, 1);
    Frames(2, 0.125); // Idle → Run at a quarter: 22.5
    animator.SetTrigger("Dead");
    world.Frame(0.125); // the fade reaches half (45), then Death starts from there
    // The new fade begins at weight 0, so the arm still shows the 45 it had reached even though
    // Death is already the next state.
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Death"));
    EXPECT_LT(AngleToYaw(arm, 45), 1e-2f);

    world.Frame(0.125);
    // From 45 to -90 is a span of 135, and 0.125 s of the 0.5 fade is a quarter of it: 45 - 33.75
    // = 11.25. The starting pose stays fixed at 45 while Death fades in.
    EXPECT_LT(AngleToYaw(arm, 45 - 135 * 0.25f), 1e-2f);
    // Three more frames bring the weight from 0.25 to 1, which makes Death the current state.
    Frames(3, 0.125);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Death"));
    EXPECT_LT(AngleToYaw(arm, -90), 1e-3f);
}

TEST_F(AnimatorTest, OneDimensionalBlendTreeWeighsItsClipsByTheParameter) {
    auto c = std::make_shared<AnimatorController>("blend");
    c->AddFloat("Movement");
    // The clips are listed with the higher threshold first, so the result must not depend on their
    // order.
    c->AddBlendTreeState(
        "Locomotion",
        {kMovement, {{Hold("run", 90, true, 0.5f), 1.0f}, {Hold("idle", 0, true, 1.0f), 0.0f}}});
    Animator& animator = AddAnimator(c);

    struct Case {
        float movement, yaw, length;
    };
    // At 0.25 the weights are 0.75 idle and 0.25 run: yaw 0.25 * 90 = 22.5 and length 0.75 * 1.0 +
    // 0.25 * 0.5 = 0.875. Values outside 0 to 1 take the nearest end clip alone, so -1 gives pure
    // idle and 3 pure run.
    for (const Case& k : {Case{0.25f, 22.5f, 0.875f}, Case{-1, 0, 1.0f}, Case{3, 90, 0.5f}}) {
        SCOPED_TRACE(k.movement);
        animator.SetFloat(kMovement, k.movement);
        world.Frame(0.1);
        EXPECT_LT(AngleToYaw(arm, k.yaw), 1e-2f);
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).length, k.length, 1e-5f);
    }
}

struct EventCase {
    const char* name;
    bool loop;
    float clipLength;
    // Names follow the position in this list, not the time: with {0.2, 0.1} the earlier event is
    // "e1".
    std::vector<float> eventTimes; // named "e0", "e1", ...
    float speed;
    double dt;
    int frames;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EventCase; without it a failing case would be printed as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds the fixture anew for each row, so no clip time or recorded call carries over.
class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, EachEventFiresOncePerPassAtItsTime) {
    const EventCase& k = GetParam();
    auto clip = Hold("clip", 0, k.loop, k.clipLength);
    for (size_t i = 0; i < k.eventTimes.size(); ++i) clip->AddEvent(k.eventTimes[i], "e" + std::to_string(i));
    auto c = std::make_shared<AnimatorController>("events");
    c->AddState("Only", clip);
    EventRecorder& recorder = model.AddComponent<EventRecorder>();
    Animator& animator = AddAnimator(c);
    animator.speed = k.speed;
    // The state starts at 0 and the first frame already advances it, so the time covered is frames
    // * dt * speed.
    Frames(k.frames, k.dt);
    EXPECT_EQ(recorder.calls, k.expected);
}

// The looping rows, worked out: 7 frames of 0.3 s cover 2.1 s and pass 0.25, 0.75, 1.25 and 1.75,
// four calls; one frame of 0.25 s at speed 8 covers 2 s and passes the same four. An event at 0
// over 8 frames of 0.125 s fires at 0, 0.5 and 1.0, as the time reached counts as passed. Clips
// that hold run well past their end, yet each event comes once.
INSTANTIATE_TEST_SUITE_P(
    Passes, AnimatorEventTest,
    ::testing::Values(
        EventCase{"StartAndMiddleOfAClipThatHolds", false, 1.0f, {0.0f, 0.25f}, 1, 0.125, 20, {"e0", "e1"}},
        EventCase{"OneFrameJumpsPastTwo", false, 1.0f, {0.2f, 0.1f}, 1, 0.3, 1, {"e1", "e0"}},
        EventCase{"EndOfAClipThatHolds", false, 1.0f, {1.0f}, 1, 0.25, 12, {"e0"}},
        EventCase{"EveryLoopWithJumpingFrames", true, 0.5f, {0.25f}, 1, 0.3, 7, {"e0", "e0", "e0", "e0"}},
        EventCase{"SeveralLoopsInOneFrame", true, 0.5f, {0.25f}, 8, 0.25, 1, {"e0", "e0", "e0", "e0"}},
        EventCase{"LoopStartFiresOnEveryPass", true, 0.5f, {0.0f}, 1, 0.125, 8, {"e0", "e0", "e0"}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventsOfAStateBeingFadedOutDoNotFire) {
    auto windup = std::make_shared<AnimationClip>(*Hold("windup", 0, false, 1.0f));
    windup->AddEvent(0.5f, "Release");
    auto recover = std::make_shared<AnimationClip>(*Hold("recover", 90, false, 1.0f));
    // The arguments are float, int and string, in that order. An event at time 0 belongs to the
    // entry into the state, so it fires although the fade has hardly begun.
    recover->AddEvent(0.0f, "Recover", {1.5f, 7, "fist"});
    auto c = std::make_shared<AnimatorController>("cancel");
    c->AddTrigger("Attack");
    const int a = c->AddState("Windup", windup);
    const int b = c->AddState("Recover", recover);
    c->AddTransition(a,
                     {.destination = b, .conditions = {AnimatorCondition::If("Attack")}, .duration = 0.5f});

    EventRecorder& recorder = model.AddComponent<EventRecorder>();
    Animator& animator = AddAnimator(c);
    Frames(2, 0.125);
    animator.SetTrigger(kAttack); // leaves at 0.25, fading out until 0.75
    // One second takes Windup past its event at 0.5 while it is fading out; "Release" must stay
    // silent because the state has already been left.
    Frames(8, 0.125);
    ASSERT_EQ(recorder.calls, std::vector<std::string>{"Recover"});
    EXPECT_FLOAT_EQ(recorder.args[0].floatParameter, 1.5f);
    EXPECT_EQ(recorder.args[0].intParameter, 7);
    EXPECT_EQ(recorder.args[0].stringParameter, "fist");
}

TEST_F(AnimatorTest, EventsReachEnabledReceiversAndAnUnknownOneWarnsOnce) {
    auto clip = Hold("clip", 0, true, 0.5f);
    clip->AddEvent(0.25f, "Step");
    auto c = std::make_shared<AnimatorController>("warn");
    c->AddState("Only", clip);
    // Both receivers sit on the animator's object. One refuses the event and the other is
    // disabled, so nobody handles it.
    EventRecorder& ignoring = model.AddComponent<EventRecorder>([](EventRecorder& r) { r.handles = false; });
    EventRecorder& disabled = model.AddComponent<EventRecorder>();
    disabled.SetEnabled(false);
    AddAnimator(c);

    WarningCapture capture;
    // Eight frames of 0.125 s cover 1 s of a 0.5 s loop: the event comes at 0.25 and 0.75, two
    // calls but a single warning.
    Frames(8, 0.125); // two passes
    EXPECT_EQ(ignoring.calls.size(), 2u);
    EXPECT_TRUE(disabled.calls.empty());
    ASSERT_EQ(capture.warnings.size(), 1u);
    EXPECT_NE(capture.warnings[0].find("Step"), std::string::npos);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesPoseTransitionsAndEvents) {
    auto c = std::make_shared<AnimatorController>("freeze");
    c->AddTrigger("Attack");
    auto swing = std::make_shared<AnimationClip>("swing", true);
    swing->AddEulerKey("Arm", 0.0f, {0, 0, 0});
    swing->AddEulerKey("Arm", 1.0f, {0, 90, 0});
    swing->AddEvent(0.5f, "Mid");
    const int a = c->AddState("Swing", swing);
    const int b = c->AddState("Other", Hold("other", -90, true, 1.0f));
    c->AddTransition(a, {.destination = b, .conditions = {AnimatorCondition::If("Attack")}, .duration = 0});
    EventRecorder& recorder = model.AddComponent<EventRecorder>();
    Animator& animator = AddAnimator(c);

    // Two frames reach 0.25 s of the 1 s swing, short of the event at 0.5 and with no transition
    // taken yet.
    Frames(2, 0.125);
    const glm::quat pose = arm.GetLocalRotation();
    Time::SetTimeScale(0);
    // Set while time stands still: a frame of zero length must not consume the trigger, which is
    // then used in the first frame after time runs again.
    animator.SetTrigger(kAttack);
    Frames(10, 0.125);
    // Compared exactly, without a tolerance: frozen frames may not shift the pose at all.
    EXPECT_EQ(arm.GetLocalRotation(), pose);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_TRUE(animator.IsTriggerSet(kAttack));
    EXPECT_TRUE(recorder.calls.empty());

    Time::SetTimeScale(1);
    world.Frame(0.125);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Other"));
}

TEST_F(AnimatorTest, UnscaledAnimatorKeepsPlayingWhileTheGameIsFrozen) {
    auto c = std::make_shared<AnimatorController>("panel");
    c->AddBool("End");
    auto swing = std::make_shared<AnimationClip>("swing", false);
    swing->AddEulerKey("Arm", 0.0f, {0, 0, 0});
    swing->AddEulerKey("Arm", 1.0f, {0, 90, 0});
    const int down = c->AddState("Down", Hold("down", 0, true, 1.0f));
    const int up = c->AddState("Up", swing);
    c->AddTransition(down, {.destination = up, .conditions = {AnimatorCondition::If("End")}, .duration = 0});
    Animator& animator = AddAnimator(c);
    // Unscaled time ignores the time scale, so this animator still advances by the full frame
    // length at scale 0.
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;

    world.Frame(0.125);
    Time::SetTimeScale(0);
    animator.SetBool("End", true);
    // The first frame switches to Up at its time 0, and the other four advance it by 4 * 0.125 =
    // 0.5 s, half of the 1 s clip and so yaw 45.
    Frames(5, 0.125);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Up"));
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_LT(AngleToYaw(arm, 45), 1e-3f);
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsPoseAndResumesWhereItStopped) {
    auto swing = std::make_shared<AnimationClip>("swing", true);
    swing->AddEulerKey("Arm", 0.0f, {0, 0, 0});
    swing->AddEulerKey("Arm", 1.0f, {0, 90, 0});
    auto c = std::make_shared<AnimatorController>("pause");
    c->AddState("Swing", swing);
    Animator& animator = AddAnimator(c);

    // The swing turns 90 in 1 s, so 0.25 s gives 22.5. The disabled frames add nothing, and one
    // more enabled frame makes 0.375 s, or 33.75.
    Frames(2, 0.125);
    animator.SetEnabled(false);
    Frames(4, 0.125);
    EXPECT_LT(AngleToYaw(arm, 22.5f), 1e-2f);
    animator.SetEnabled(true);
    world.Frame(0.125);
    EXPECT_LT(AngleToYaw(arm, 33.75f), 1e-2f);

    animator.speed = 0;
    Frames(2, 0.125);
    EXPECT_LT(AngleToYaw(arm, 33.75f), 1e-2f);
    // Speed 2 turns 0.125 s into 0.25 s of clip: 0.375 + 0.25 = 0.625 s, or 56.25.
    animator.speed = 2;
    world.Frame(0.125);
    EXPECT_LT(AngleToYaw(arm, 56.25f), 1e-2f);
}

// Sets Movement in Update and looks at the arm in LateUpdate.
class LateReader final : public Component {
public:
    Animator* animator = nullptr;
    Transform* arm = nullptr;
    // Identity (w first), which equals the Idle pose, so the test cannot pass unless LateUpdate
    // has run and seen Run.
    glm::quat seen{1, 0, 0, 0};
    void Update() override { animator->SetFloat(kMovement, 1); }
    void LateUpdate() override { seen = arm->GetLocalRotation(); }
};

// Movement starts at 0, so Run can show in the very first frame only if animators are evaluated
// after Update and before LateUpdate.
TEST_F(AnimatorTest, LateUpdateSeesThePoseOfParametersSetInUpdateThisFrame) {
    Animator& animator = AddAnimator(Locomotion(0));
    LateReader& reader = GameObject::Create("reader").AddComponent<LateReader>([&](LateReader& r) {
        r.animator = &animator;
        r.arm = &arm;
    });
    world.Frame(0.1);
    EXPECT_LT(Angle(reader.seen, QuatFromEuler({0, 90, 0})), 1e-3f);
}

TEST_F(AnimatorTest, WritesOnlyTheChannelsItsClipsKeyAndUnkeyedOnesRestInOtherClips) {
    Transform& hand = GameObject::Create("Hand", &arm).GetTransform();
    // Set before the animator binds, so -0.5 becomes the rest value the hand returns to later.
    hand.SetLocalPosition({0, -0.5f, 0});
    auto reach = std::make_shared<AnimationClip>("reach", true);
    reach->AddEulerKey("Arm", 0.0f, {0, 30, 0});
    reach->AddPositionKey("Arm/Hand", 0.0f, {0, -0.8f, 0});
    reach->AddPositionKey("", 0.0f, {0, 0, 1}); // the animator's own object
    reach->AddEulerKey("Ghost", 0.0f, {0, 10, 0});
    auto rest = std::make_shared<AnimationClip>("rest", true);
    rest->AddEulerKey("Arm", 0.0f, {0, 60, 0});
    auto c = std::make_shared<AnimatorController>("channels");
    c->AddBool("Resting");
    const int a = c->AddState("Reach", reach);
    const int b = c->AddState("Rest", rest);
    c->AddTransition(a, {.destination = b, .conditions = {AnimatorCondition::If("Resting")}, .duration = 0});

    // The capture must exist before AddAnimator, because the missing "Ghost" bone is reported
    // while binding.
    WarningCapture capture;
    arm.SetLocalPosition({5, 0, 0});
    Animator& animator = AddAnimator(c);
    // Arm, Arm/Hand and the model itself; "Ghost" matches no object and is not counted.
    EXPECT_EQ(animator.BoundBoneCount(), 3);
    ASSERT_EQ(capture.warnings.size(), 1u);
    EXPECT_NE(capture.warnings[0].find("Ghost"), std::string::npos);

    world.Frame(0.1);
    EXPECT_NEAR(hand.GetLocalPosition().y, -0.8f, 1e-6f);
    EXPECT_NEAR(model.GetTransform().GetLocalPosition().z, 1.0f, 1e-6f);
    animator.SetBool("Resting", true);
    arm.SetLocalPosition({7, 0, 0});
    // Rest keys only the arm's rotation, so the hand and the model, which Reach moved, go back to
    // the values they had when bound: -0.5 and 0.
    world.Frame(0.1);
    EXPECT_LT(AngleToYaw(arm, 60), 1e-3f);
    EXPECT_NEAR(hand.GetLocalPosition().y, -0.5f, 1e-6f) << "back at its rest value";
    EXPECT_NEAR(model.GetTransform().GetLocalPosition().z, 0.0f, 1e-6f);
    EXPECT_EQ(arm.GetLocalPosition(), glm::vec3(7, 0, 0)) << "no clip keys the arm's position";
}

TEST_F(AnimatorTest, SwappingTheControllerRestartsItFromTheRestPose) {
    Animator& animator = AddAnimator(Locomotion(0));
    animator.SetFloat(kMovement, 1);
    world.Frame(0.1);
    ASSERT_LT(AngleToYaw(arm, 90), 1e-3f);

    auto lift = std::make_shared<AnimationClip>("lift", true);
    lift->AddPositionKey("Arm", 0.0f, {0, 1, 0});
    auto other = std::make_shared<AnimatorController>("other");
    // Declared here as well, so reading 0 below shows that the old value 1 was dropped, not that
    // the parameter is unknown.
    other->AddFloat("Movement");
    other->AddState("Lift", lift);
    animator.SetController(other);
    world.Frame(0.1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Lift"));
    EXPECT_EQ(animator.GetFloat(kMovement), 0.0f) << "parameters start from their defaults";
    EXPECT_LT(AngleToYaw(arm, 0), 1e-3f) << "the rotation the old controller drove is back at rest";
    EXPECT_NEAR(arm.GetLocalPosition().y, 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, UndeclaredOrMismatchedParametersWarnOnceAndReadAsZero) {
    Animator& animator = AddAnimator(Locomotion(0));
    WarningCapture capture;
    // Two writes and one read of "Speed" share one warning; "Attack" used as a float and
    // "Movement" read as a bool add one each, three in all.
    animator.SetFloat("Speed", 3);
    animator.SetFloat("Speed", 4);
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    animator.SetFloat("Attack", 1); // a trigger
    EXPECT_FALSE(animator.IsTriggerSet(kAttack));
    EXPECT_FALSE(animator.GetBool("Movement"));
    EXPECT_EQ(capture.warnings.size(), 3u);
}

TEST_F(AnimatorTest, ControllerDropsTransitionsThatCouldNeverWork) {
    auto c = std::make_shared<AnimatorController>("bad");
    c->AddFloat("Movement");
    c->AddTrigger("Attack");
    const int a = c->AddState("A", Hold("a", 0, true, 1));
    c->AddState("B", Hold("b", 0, true, 1));
    // Each rejected transition below would otherwise stop the run on a fatal assert.
    Log::SetAssertsFatal(false);
    WarningCapture quiet;
    // Rejected in turn: an undeclared parameter, a trigger-style test on a float, a negated
    // trigger, neither condition nor exit time, a destination outside the two states, and an
    // any-state transition with an exit time.
    c->AddTransition(a, {.destination = 1, .conditions = {AnimatorCondition::Greater("Nope", 0)}});
    c->AddTransition(a, {.destination = 1, .conditions = {AnimatorCondition::If("Movement")}});
    c->AddTransition(a, {.destination = 1, .conditions = {AnimatorCondition::IfNot("Attack")}});
    c->AddTransition(a, {.destination = 1});
    c->AddTransition(a, {.destination = 7, .hasExitTime = true});
    c->AddAnyStateTransition({.destination = 1, .hasExitTime = true});
#ifndef NDEBUG
    Log::SetAssertsFatal(true);
#endif
    EXPECT_TRUE(c->States()[a].transitions.empty());
    EXPECT_TRUE(c->AnyStateTransitions().empty());
}

TEST_F(AnimatorTest, DestroyedAnimatorLeavesTheSystem) {
    AddAnimator(Locomotion(0));
    GameObject& other = GameObject::Create("Other");
    // Bones are looked up below the animator's own object, so the second model needs its own
    // "Arm".
    GameObject::Create("Arm", &other.GetTransform());
    other.AddComponent<Animator>([](Animator& a) { a.SetController(Locomotion(0)); });
    world.Frame(0.1);
    ASSERT_NE(AnimationSystem::Find(), nullptr);
    EXPECT_EQ(AnimationSystem::Find()->AnimatorCount(), 2);
    // From here on `model` and `arm` refer to destroyed objects, so nothing below may touch them.
    World::Current().Destroy(model);
    // Deactivating the object is enough to leave the system; it need not be destroyed.
    other.SetActive(false);
    Frames(2, 0.1);
    EXPECT_EQ(AnimationSystem::Find()->AnimatorCount(), 0);
}

// Records, at each event, the order it came in and the yaw every watched arm holds then.
class PoseWitness final : public Component, public IAnimationEventReceiver {
public:
    // Both lists belong to the test and are shared by all witnesses; they must be set before the
    // first event, as they are used without a null check.
    std::vector<Transform*>* arms = nullptr;
    std::vector<int>* order = nullptr;
    int index = 0;
    Animator* poke = nullptr; // gets Movement = 1 at the event
    // Holds the distance from the Run pose rather than the yaw itself: about 0 for an arm in Run,
    // clearly more for one in Idle.
    std::vector<float> yawsSeen;
    bool OnAnimationEvent(std::string_view, const AnimationEventArgs&) override {
        order->push_back(index);
        for (Transform* a : *arms)
            yawsSeen.push_back(Angle(a->GetLocalRotation(), QuatFromEuler({0, 90, 0})));
        if (poke) poke->SetFloat(kMovement, 1);
        return true;
    }
};

// Many animators at once (the system poses them on the worker pool): every pose of the
// frame is written before the first event runs, events come in the order the animators
// were enabled, and a receiver's change to another animator shows from the next frame.
TEST(AnimationSystemTest, PosesComeFirstThenEventsInOrder) {
    World world;
    auto clip = Hold("run", 90, true, 1.0f);
    clip->AddEvent(0.25f, "Step");
    // One controller serves all the animators; parameter values are kept per animator, so 199 can
    // run while the last stays in Idle.
    auto c = std::make_shared<AnimatorController>("events");
    c->AddFloat("Movement");
    const int first = c->AddState("Idle", Hold("idle", 0, true, 1.0f));
    const int running = c->AddState("Run", clip);
    (void)first;
    c->AddTransition(0, {.destination = running,
                         .conditions = {AnimatorCondition::Greater("Movement", 0.5f)},
                         .duration = 0});
    constexpr int kCount = 200;
    std::vector<Transform*> arms;
    std::vector<Animator*> animators;
    std::vector<PoseWitness*> witnesses;
    std::vector<int> order;
    for (int i = 0; i < kCount; ++i) {
        GameObject& model = GameObject::Create("Model" + std::to_string(i));
        arms.push_back(&GameObject::Create("Arm", &model.GetTransform()).GetTransform());
        witnesses.push_back(&model.AddComponent<PoseWitness>());
        animators.push_back(&model.AddComponent<Animator>([&](Animator& a) { a.SetController(c); }));
    }
    // The last one stays idle until the first one's event pokes it.
    for (int i = 0; i < kCount; ++i) {
        PoseWitness& w = *witnesses[static_cast<size_t>(i)];
        w.arms = &arms;
        w.order = &order;
        w.index = i;
        if (i < kCount - 1) animators[static_cast<size_t>(i)]->SetFloat(kMovement, 1);
    }
    witnesses[0]->poke = animators.back();
    world.Frame(0.1); // into Run
    ASSERT_TRUE(order.empty());
    // Run was entered at its time 0 in the previous frame, so this one takes it to 0.3 s, past the
    // event once.
    world.Frame(0.3); // past the event at 0.25 s into Run
    ASSERT_EQ(order.size(), static_cast<size_t>(kCount - 1));
    // Poses may be computed on several threads, but the calls must still come in creation order.
    for (int i = 0; i < kCount - 1; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    // What the first receiver saw: every running arm already at its Run pose, the idle one not.
    const std::vector<float>& seen = witnesses[0]->yawsSeen;
    // The first witness got one event and looked at every arm once, hence 200 entries.
    ASSERT_EQ(seen.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount - 1; ++i) EXPECT_LT(seen[static_cast<size_t>(i)], 1e-3f) << i;
    EXPECT_GT(seen.back(), 1.0f);
    // The poke took effect after the poses of its frame were written; with no fade, one more frame
    // puts the last arm fully into Run.
    world.Frame(0.1);
    EXPECT_LT(Angle(arms.back()->GetLocalRotation(), QuatFromEuler({0, 90, 0})), 1e-3f);
}

TEST(AnimationSystemTest, EveryWorldAnimatesItsOwnAnimators) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        World world;
        // The system appears only once a world has an animator; in the second pass this also shows
        // that nothing is left over from the first world.
        EXPECT_EQ(AnimationSystem::Find(), nullptr);
        GameObject& model = GameObject::Create("Model");
        Transform& arm = GameObject::Create("Arm", &model.GetTransform()).GetTransform();
        Animator& animator =
            model.AddComponent<Animator>([](Animator& a) { a.SetController(Locomotion(0)); });
        animator.SetFloat(kMovement, 1);
        world.Frame(0.1);
        EXPECT_LT(Angle(arm.GetLocalRotation(), QuatFromEuler({0, 90, 0})), 1e-3f);
    }
}

} // namespace
} // namespace eng
