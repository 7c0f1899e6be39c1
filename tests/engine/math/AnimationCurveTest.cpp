/*
 * Pins down what a keyed Hermite curve returns between, on and outside its keys, how its key list
 * stays ordered through edits, and how it travels to JSON and back. Keys are written as time,
 * value, in-slope, out-slope. Each test builds its own curves and needs no World. The log sink is
 * the one piece of shared state touched, and the test that swaps it puts the old one back.
 */
#include "engine/math/AnimationCurve.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutside) {
    // A curve without keys evaluates to 0. One key gives its value at both times asked, and its
    // slopes of 1 are not extrapolated.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
    const AnimationCurve single{{2, 7, 1, 1}};
    EXPECT_FLOAT_EQ(single.Evaluate(-5), 7);
    EXPECT_FLOAT_EQ(single.Evaluate(5), 7);

    // Slopes are per unit of time: over a segment 2 wide an out-slope of 2 is a Hermite
    // tangent of 4, which lifts the midpoint to 0.5 * 1 + 0.125 * 4 = 1.
    const AnimationCurve curve{{0, 0, 0, 2}, {2, 1, 0, 0}};
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 1);

    const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 20);
    // The slope is (20 - 10) / (3 - 1) = 5, so half a unit past the start gives 10 + 2.5.
    EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(2.5f), 17.5f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f); // 3s^2 - 2s^3

    const AnimationCurve constant = AnimationCurve::Constant(0, 4, 3);
    EXPECT_FLOAT_EQ(constant.Evaluate(1.3f), 3);
    // Equal start and end times collapse into one key, since two keys can't share a time.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).Length(), 1);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite slope marks a step: the left value holds until the next key. Put through the
    // Hermite formula it would give infinity instead.
    const AnimationCurve stepped{{0, 1, 0, inf}, {1, 5, 0, 0}};
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1);
}

TEST(AnimationCurve, KeysStaySortedAndTimesUnique) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(3, 30), 1);
    // AddKey returns the index where the key landed: time 2 goes between 1 and 3.
    EXPECT_EQ(curve.AddKey(2, 20), 1);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    // A taken time is refused with -1, and the key there keeps its value of 20.
    EXPECT_EQ(curve.AddKey(2, 99), -1);
    ASSERT_EQ(curve.Length(), 4);
    EXPECT_FLOAT_EQ(curve.Keys()[2].value, 20);

    curve.RemoveKey(0);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 1);

    // Moving key 0 (t=1) past the others re-sorts it.
    EXPECT_EQ(curve.MoveKey(0, {5, 50, 0, 0}), 2);
    // The times are now 2, 3, 5, so index 0 means the key at 2 from here on.
    EXPECT_FLOAT_EQ(curve.Keys()[2].time, 5);
    // Moving onto a taken time keeps the old time but takes the new value.
    EXPECT_EQ(curve.MoveKey(0, {3, -1, 0, 0}), 0);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 2);
    EXPECT_FLOAT_EQ(curve.Keys()[0].value, -1);
    // The key already at 3 is neither replaced nor moved.
    EXPECT_FLOAT_EQ(curve.Keys()[1].time, 3);
}

TEST(AnimationCurve, SetTangentsLinearMakesStraightSegments) {
    AnimationCurve curve;
    curve.AddKey(0, 1000);
    curve.AddKey(100, 500);
    curve.AddKey(1000, 0);
    curve.SetTangentsLinear();
    // The outer sides of the first and last key have no neighbour to aim at, so their slopes are
    // 0.
    EXPECT_FLOAT_EQ(curve.Keys()[0].inTangent, 0);
    // (500 - 1000) / (100 - 0) = -5. The segment after this key is flatter, about -0.56, so its
    // two slopes differ.
    EXPECT_FLOAT_EQ(curve.Keys()[1].inTangent, -5);
    EXPECT_FLOAT_EQ(curve.Keys()[2].outTangent, 0);
    EXPECT_NEAR(curve.Evaluate(50), 750, 1e-3f);
    EXPECT_NEAR(curve.Evaluate(550), 250, 1e-3f);
}

TEST(AnimationCurve, JsonRoundTrip) {
    const AnimationCurve curve{{0, 0, 0, 1.5f}, {0.5f, 2, -1, 3}, {1, 1, 0.25f, 0}};
    const nlohmann::json j = curve;
    EXPECT_EQ(j["keys"][1]["outTangent"], 3);
    EXPECT_EQ(j.get<AnimationCurve>(), curve);
    // The numbers used are exact in binary, so the trip through text can be compared for plain
    // equality.
    EXPECT_EQ(nlohmann::json::parse(j.dump()).get<AnimationCurve>(), curve);

    const auto parsed = nlohmann::json::parse(R"({"keys":[{"time":1,"value":2},{"time":0,"value":5}]})")
                            .get<AnimationCurve>();
    ASSERT_EQ(parsed.Length(), 2);
    EXPECT_FLOAT_EQ(parsed.Keys()[0].value, 5); // sorted, tangents default to 0
    EXPECT_FLOAT_EQ(parsed.Keys()[1].inTangent, 0);
}

TEST(AnimationCurve, JsonErrorsNameTheField) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each text breaks one rule, and the fragment names the spot by its path, with key indices
    // counted from 0.
    const Case cases[] = {
        {R"({"keys":[{"time":0,"value":1},{"time":1,"value":"high"}]})",
         "keys[1].value: expected a number, got string"},
        {R"({"keys":[{"value":1}]})", "keys[0].time: required number is missing"},
        {R"({"keys":{}})", "keys: expected an array"},
        {R"({})", "'keys' is missing"},
        {R"([1,2])", "expected an object"},
        {R"({"keys":[3]})", "keys[0]: expected an object"},
        {R"({"keys":[{"time":1,"value":1},{"time":1,"value":2}]})", "keys[1].time: another key"},
    };
    for (const Case& c : cases) {
        try {
            (void)nlohmann::json::parse(c.text).get<AnimationCurve>();
            // Reached only when nothing was thrown. ADD_FAILURE records the miss without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const nlohmann::json::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(AnimationCurve, JsonUnknownFieldIsAWarning) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](LogLevel level, std::string_view text) {
        // Other levels are dropped, so the count below is of warnings alone.
        if (level == LogLevel::Warning) lines.emplace_back(text);
    });
    const auto curve =
        nlohmann::json::parse(R"({"keys":[{"time":0,"value":1,"weight":2}]})").get<AnimationCurve>();
    // The sink writes into the local vector by reference, so it must be replaced before that
    // vector goes out of scope.
    Log::SetSink(previous);
    // The unknown field costs a warning but not the key that carries it.
    EXPECT_EQ(curve.Length(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("keys[0]: unknown field 'weight'"), std::string::npos);
}

} // namespace
} // namespace eng
