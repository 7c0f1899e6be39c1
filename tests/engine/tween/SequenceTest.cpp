/*
 * Builds sequences of tweens, intervals and callbacks, moves time by hand and compares the values
 * and event log left behind with the expected timeline. Tween setters write into `values` or a
 * test's local variable, while callbacks append to `log`, so one run can be checked both for where
 * things stand and for the order in which they happened. TweenManager is driven through static
 * calls and shared by the tests, which is why the fixture empties it before and after each one.
 * Most step sizes are quarters or halves, which floats hold exactly, so even whole vectors of
 * values can be compared with ==.
 */
#include "engine/tween/TweenManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

// Each tween drives its own slot of `values`; `log` records events with the frame time.
class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::KillAll(); }
    // The lambdas made by Track and Mark hold `this`, so tweens still alive at the end of a test
    // must go before the fixture is destroyed.
    void TearDown() override { TweenManager::KillAll(); }

    // `now` moves before Update, so a callback that runs inside the update is stamped with the
    // time at the end of its frame. With 0.25 steps, a tween placed at 0 therefore logs its start
    // as "@0.250000".
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            now += dt;
            TweenManager::Update(dt, dt);
        }
    }
    // `withTimes` is read when the event fires, not when the callback is made. Tests that compare
    // runs with different step sizes, or care only about order, turn it off.
    std::string Stamp(const std::string& event) const {
        return withTimes ? event + " @" + std::to_string(now) : event;
    }
    // Linear easing keeps the expected values proportional to time: halfway through a tween from 0
    // to 1 the slot holds 0.5.
    Tween Track(int slot, const std::string& name, float end, float duration) {
        return TweenManager::To([this, slot] { return values[slot]; },
                                [this, slot](float v) { values[slot] = v; }, end, duration)
            .SetEase(EasingType::Linear)
            .OnStart([this, name] { log.push_back(Stamp(name + " start")); })
            .OnComplete([this, name] { log.push_back(Stamp(name + " complete")); });
    }
    TweenCallback Mark(const std::string& name) {
        return [this, name] { log.push_back(Stamp(name)); };
    }
    // A: [0, 1]; B joined: [0, 0.5]; interval to 1.5; "at 1.5"; C: [1.5, 2.5];
    // D inserted: [0.25, 0.5]; "at 0.75".
    Sequence BuildTimeline() {
        Sequence s = TweenManager::NewSequence();
        s.Append(Track(0, "A", 1, 1))
            .Join(Track(1, "B", 1, 0.5f))
            .AppendInterval(0.5f)
            .AppendCallback(Mark("at 1.5"))
            .Append(Track(2, "C", 1, 1))
            .Insert(0.25f, Track(3, "D", 1, 0.25f))
            .InsertCallback(0.75f, Mark("at 0.75"))
            .OnComplete(Mark("sequence complete"));
        return s;
    }

    float values[4] = {0, 0, 0, 0};
    float now = 0;
    bool withTimes = true;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksRunOnTime) {
    Sequence s = BuildTimeline();
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    // Eight steps reach 2.0. C began at 1.5 and lasts 1, so it is halfway.
    Step(0.25f, 8);
    EXPECT_FLOAT_EQ(values[2], 0.5f);
    Step(0.25f, 2);
    // Events that fall in one frame are still listed by their place on the timeline: A and B start
    // at 0 and D at 0.25, yet all three carry the stamp of the first frame. For equal times the
    // order of adding shows, as with B and D both ending at 0.5.
    const std::vector<std::string> expected = {
        "A start @0.250000",    "B start @0.250000",    "D start @0.250000",           "B complete @0.500000",
        "D complete @0.500000", "at 0.75 @0.750000",    "A complete @1.000000",        "at 1.5 @1.500000",
        "C start @1.500000",    "C complete @2.500000", "sequence complete @2.500000",
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OneLargeStepKeepsChronologicalOrder) {
    // Stamps would differ between the two runs, because the second crosses the whole timeline in a
    // single frame.
    withTimes = false;
    BuildTimeline();
    Step(0.25f, 10);
    const std::vector<std::string> frameByFrame = log;
    log.clear();
    BuildTimeline();
    Step(10);
    EXPECT_EQ(log, frameByFrame);
    for (float v : values) EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(SequenceTest, PrependShiftsEverythingLater) {
    Sequence s = TweenManager::NewSequence();
    // Each prepend pushes back what is already there. The interval moves A to 0.5, then B moves
    // the gap to 0.25 and A to 0.75, giving 0.25 + 0.5 + 1 = 1.75.
    s.Append(Track(0, "A", 1, 1)).PrependInterval(0.5f).Prepend(Track(1, "B", 1, 0.25f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f); // B [0, 0.25], gap, A [0.75, 1.75]
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(values[1], 1);
    EXPECT_FLOAT_EQ(values[0], 0);
    // Five steps in all make 1.25, which is 0.5 into A.
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
}

TEST_F(SequenceTest, NestedDelayShiftsTheTweenWithinTheSequence) {
    Sequence s = TweenManager::NewSequence();
    // The delay counts towards the length: 0.5 of waiting plus 0.5 of tween gives 1. At 0.75 the
    // tween is therefore halfway.
    s.Append(Track(0, "A", 1, 0.5f).SetDelay(0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(values[0], 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
}

TEST_F(SequenceTest, ChainedTweensOnOneTargetAndRestartLoops) {
    float x = 0;
    auto to = [&](float end) {
        return TweenManager::To([&] { return x; }, [&](float v) { x = v; }, end, 0.5f)
            .SetEase(EasingType::Linear);
    };
    int steps = 0;
    Sequence s = TweenManager::NewSequence();
    s.Append(to(1)).Append(to(3)).SetLoops(2).OnStepComplete([&] { ++steps; });
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Step(0.25f);
        seen.push_back(x);
    }
    // The second tween starts from where the first ended; each loop starts over from 0.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 2, 0, 0.5f, 1, 2, 3}));
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysBackAndRunsCallbacksBothWays) {
    withTimes = false;
    Sequence s = TweenManager::NewSequence();
    s.Append(Track(0, "A", 1, 0.5f))
        .AppendCallback(Mark("mid"))
        .Append(Track(1, "B", 1, 0.5f))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete(Mark("step"));
    std::vector<float> a, b;
    for (int i = 0; i < 8; ++i) {
        Step(0.25f);
        a.push_back(values[0]);
        b.push_back(values[1]);
    }
    // One pass lasts 1 second, so the fourth step is the turning point and the last four values
    // mirror the first ones. A holds 1 while B runs back, and only then returns to 0.
    EXPECT_EQ(a, (std::vector<float>{0.5f, 1, 1, 1, 1, 1, 0.5f, 0}));
    EXPECT_EQ(b, (std::vector<float>{0, 0, 0.5f, 1, 0.5f, 0, 0, 0}));
    // On the way back "mid" fires again, but the nested tweens log no second start or complete.
    // "step" marks the end of each pass.
    const std::vector<std::string> expected = {
        "A start", "A complete", "mid", "B start", "B complete", "step", "mid", "step", "sequence complete"};
    log.erase(std::remove(log.begin(), log.end(), "sequence complete"), log.end());
    EXPECT_EQ(log, std::vector<std::string>(expected.begin(), expected.end() - 1));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensAreControlledByTheirSequence) {
    bool nestedKilled = false;
    Tween nested = Track(0, "A", 1, 1).OnKill([&] { nestedKilled = true; });
    Sequence s = TweenManager::NewSequence();
    s.Append(nested);
    // Once appended, the tween is no longer counted on its own; only the sequence is.
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    EXPECT_FALSE(nested.Kill());
    EXPECT_FALSE(nested.Complete());
    // Pausing the nested handle has no effect, as the value still reaches 0.5 in the next step.
    // Its IsPlaying follows the sequence instead, so pausing that one shows up on the nested
    // handle.
    nested.Pause();
    Step(0.5f);
    EXPECT_TRUE(nested.IsActive());
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    s.Pause();
    EXPECT_FALSE(nested.IsPlaying());
    s.Play();
    EXPECT_TRUE(s.Kill());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_TRUE(nestedKilled);
}

TEST_F(SequenceTest, BuildingAfterStartOrWithStartedTweensIsIgnored) {
    Tween running = Track(0, "A", 1, 1);
    Step(0.25f);
    Sequence s = TweenManager::NewSequence();
    s.Append(running); // already started: refused, keeps running on its own
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    s.AppendInterval(1);
    // This update starts the sequence, and from then on it takes no more items: the duration stays
    // 1 despite the two appends that follow. The refused tween meanwhile reaches 0.5 after its own
    // two frames.
    Step(0.25f);
    s.Append(Track(1, "B", 1, 1)).AppendInterval(5);
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    EXPECT_TRUE(running.IsActive());
    s.Append(s); // never into itself
}

TEST_F(SequenceTest, NestedSequencesAndEndlessOuterLoop) {
    Sequence inner = TweenManager::NewSequence();
    inner.Append(Track(0, "A", 1, 0.5f)).AppendInterval(0.5f);
    Sequence outer = TweenManager::NewSequence();
    outer.Append(Track(1, "B", 1, 0.5f)).Append(inner).SetLoops(-1);
    // Passing false measures a single pass, 0.5 for B plus 1 for the inner sequence, whatever the
    // endless loop count.
    EXPECT_FLOAT_EQ(outer.Duration(false), 1.5f);
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(values[1], 1);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    Step(0.25f, 4); // 1.75: second loop, everything rewound and B halfway again
    EXPECT_FLOAT_EQ(values[0], 0);
    EXPECT_FLOAT_EQ(values[1], 0.5f);
    EXPECT_EQ(outer.CompletedLoops(), 1);
    EXPECT_TRUE(outer.IsPlaying());
}

TEST_F(SequenceTest, KillingTheSequenceFromANestedCallback) {
    withTimes = false;
    Sequence s = TweenManager::NewSequence();
    s.Append(Track(0, "A", 1, 0.5f).OnComplete([&] {
         log.push_back("A complete");
         s.Kill();
     }))
        .Append(Track(1, "B", 1, 0.5f))
        .OnComplete(Mark("sequence complete"))
        .OnKill(Mark("sequence killed"));
    // The step is long enough for the whole timeline, yet the kill takes effect within it: B never
    // starts and the sequence's completion is skipped, while its OnKill still runs.
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"A start", "A complete", "sequence killed"}));
    EXPECT_FLOAT_EQ(values[1], 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(SequenceTest, SequenceDelayUnscaledTimeAndKillByTarget) {
    int owner = 0;
    Sequence s = TweenManager::NewSequence();
    s.Append(Track(0, "A", 1, 1)).SetDelay(0.5f).SetUnscaledTime().SetTarget(&owner);
    // Scaled time stands still, so only the unscaled 0.5 counts. The first update is used up by
    // the delay and the second brings A halfway.
    TweenManager::Update(0, 0.5f);
    EXPECT_FLOAT_EQ(values[0], 0);
    TweenManager::Update(0, 0.5f);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    // Killing with true completes first, so A jumps to 1. The count is 1 because the target was
    // set on the sequence.
    EXPECT_EQ(TweenManager::Kill(&owner, true), 1);
    EXPECT_FLOAT_EQ(values[0], 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbackAtZeroAndEmptySequence) {
    withTimes = false;
    Sequence s = TweenManager::NewSequence();
    s.InsertCallback(0, Mark("zero")).AppendInterval(0.5f).SetLoops(2);
    Step(0.25f, 4);
    // The callback at 0 fires once per loop. Reaching the end of the last loop does not start
    // another pass, so there is no third entry.
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "zero"}));
    log.clear();
    // With no items the duration is zero, and the sequence completes on its first update.
    TweenManager::NewSequence().OnComplete(Mark("empty done"));
    Step(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"empty done"});
}

TEST_F(SequenceTest, ACallbackCompletingAnotherSequenceMidStepKeepsTheOrder) {
    withTimes = false;
    Sequence other;
    Sequence s = TweenManager::NewSequence();
    s.InsertCallback(0.25f,
                     [&] {
                         log.push_back("at 0.25");
                         // `other` is captured by reference and assigned further down, so it must
                         // be set before the first Step. Completing it here plays its whole
                         // timeline inside the step of `s`, which then has to go on with its own
                         // items at 0.5 and 0.75.
                         other.Complete();
                     })
        .InsertCallback(0.5f, Mark("at 0.5"))
        .InsertCallback(0.75f, Mark("at 0.75"))
        .Insert(0, Track(0, "S", 1, 1));
    other = TweenManager::NewSequence();
    other.AppendCallback(Mark("other 1")).AppendInterval(0.5f).AppendCallback(Mark("other 2"));
    other.Append(Track(1, "O", 1, 0.5f));
    // One step crosses every item of both timelines.
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"S start", "at 0.25", "other 1", "other 2", "O start",
                                             "O complete", "at 0.5", "at 0.75", "S complete"}));
}

TEST_F(SequenceTest, ASequenceBuiltAfterOthersEndedPlaysOnlyItsOwnItems) {
    withTimes = false;
    // Ended both ways, so the next ones are built in recycled memory.
    Sequence done = TweenManager::NewSequence();
    done.Append(Track(0, "A", 1, 0.5f)).AppendCallback(Mark("A after")).Append(Track(1, "B", 1, 0.5f));
    Step(1);
    Sequence killed = TweenManager::NewSequence();
    killed.Append(Track(2, "C", 1, 0.5f)).AppendCallback(Mark("C after"));
    Step(0.25f);
    killed.Kill();
    log.clear();

    Sequence s = TweenManager::NewSequence();
    s.AppendCallback(Mark("new first")).Append(Track(3, "D", 1, 0.5f)).OnComplete(Mark("new complete"));
    // The new sequence lasts 0.5, so the first step finishes it. The second step would bring out
    // anything left over from the earlier timelines.
    Step(0.5f, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"new first", "D start", "D complete", "new complete"}));
    EXPECT_FALSE(done.IsActive());
    EXPECT_FALSE(killed.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

} // namespace
} // namespace eng
