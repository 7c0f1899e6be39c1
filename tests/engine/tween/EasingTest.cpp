/*
 * Checks the easing functions against an independent table of formulas, then their parameters,
 * custom curves and names. The table pairs an EasingType with a double-precision lambda, and the
 * first test walks it, comparing Ease with each formula at five times. The remaining tests use
 * hand-computed values and don't touch the table. They cover clamping, overshoot, flash count and
 * period, the Easing struct with its curve, and conversion to and from names and JSON.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

// Reference curves in the closed forms of easings.net, written apart from the engine's
// Penner forms so that a slip in either shows up.
constexpr double kPi = 3.14159265358979323846;
constexpr double kC1 = 1.70158;
// Overshoot for the in-out back curve, whose halves each run in doubled time.
constexpr double kC2 = kC1 * 1.525;
// One more than the overshoot, so that InBack ends at kC3 - kC1 = 1.
constexpr double kC3 = kC1 + 1;
// Angular step for sin(10x * kC4): one full wave takes 0.3 of the time range.
constexpr double kC4 = 2 * kPi / 3;
constexpr double kC5 = 2 * kPi / 4.5;

// Four upward-opening parabolas joined at height 1. Since n1 = d1 * d1, each is (d1 * x -
// centre)^2 + top, so `top` is the lowest point of the arc, not its peak. For x = 0.5, d1 * x =
// 1.375 selects the second arc: (1.375 - 1.5)^2 + 0.75 = 0.765625.
double OutBounceRef(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    auto arc = [&](double centre, double top) { return n1 * (x - centre / d1) * (x - centre / d1) + top; };
    if (x < 2 / d1) return arc(1.5, 0.75);
    if (x < 2.5 / d1) return arc(2.25, 0.9375);
    return arc(2.625, 0.984375);
}

// Flash family with two strokes: up to 1 at the midpoint of the warped time, back to 0.
double TriangleRef(double u) { return u <= 0.5 ? 2 * u : 2 - 2 * u; }

struct Reference {
    EasingType type;
    std::function<double(double)> f;
};

// Custom has no row because its shape comes from a curve supplied by the caller. In the piecewise
// in-out rows x = 0.5 takes the second branch.
const Reference kReferences[] = {
    {EasingType::Linear, [](double x) { return x; }},
    {EasingType::InSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {EasingType::OutSine, [](double x) { return std::sin(x * kPi / 2); }},
    {EasingType::InOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {EasingType::InQuad, [](double x) { return x * x; }},
    {EasingType::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {EasingType::InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {EasingType::InCubic, [](double x) { return x * x * x; }},
    {EasingType::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {EasingType::InOutCubic,
     [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {EasingType::InQuart, [](double x) { return std::pow(x, 4); }},
    {EasingType::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {EasingType::InOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {EasingType::InQuint, [](double x) { return std::pow(x, 5); }},
    {EasingType::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {EasingType::InOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {EasingType::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {EasingType::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {EasingType::InOutExpo,
     [](double x) {
         // The exponential never reaches its ends: at x = 0 the formula gives 2^-10 / 2, about
         // 0.0005, which is far beyond the test's 1e-5 tolerance.
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {EasingType::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {EasingType::OutCirc, [](double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }},
    {EasingType::InOutCirc,
     [](double x) {
         return x < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * x, 2))) / 2
                        : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {EasingType::InElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * kC4);
     }},
    {EasingType::OutElastic,
     [](double x) {
         // At x = 1 the wave still has 2^-10 * sin(1110 degrees), about 0.0005, left over, so the
         // end is pinned to 1.
         if (x == 0 || x == 1) return x;
         return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * kC4) + 1;
     }},
    {EasingType::InOutElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * kC5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * kC5)) / 2 + 1;
     }},
    {EasingType::InBack, [](double x) { return kC3 * x * x * x - kC1 * x * x; }},
    {EasingType::OutBack, [](double x) { return 1 + kC3 * std::pow(x - 1, 3) + kC1 * std::pow(x - 1, 2); }},
    {EasingType::InOutBack,
     [](double x) {
         return x < 0.5 ? (std::pow(2 * x, 2) * ((kC2 + 1) * 2 * x - kC2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((kC2 + 1) * (x * 2 - 2) + kC2) + 2) / 2;
     }},
    {EasingType::InBounce, [](double x) { return 1 - OutBounceRef(1 - x); }},
    {EasingType::OutBounce, OutBounceRef},
    {EasingType::InOutBounce,
     [](double x) {
         // Each half is a bounce at half height: the first mirrored in time and value, the second
         // shifted up to start at 0.5.
         return x < 0.5 ? (1 - OutBounceRef(1 - 2 * x)) / 2 : (1 + OutBounceRef(2 * x - 1)) / 2;
     }},
    {EasingType::Flash, [](double x) { return TriangleRef(x); }},
    {EasingType::InFlash, [](double x) { return TriangleRef(x * x); }},
    {EasingType::OutFlash, [](double x) { return TriangleRef(1 - (1 - x) * (1 - x)); }},
    {EasingType::InOutFlash,
     [](double x) { return TriangleRef(x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2); }},
};

TEST(Easing, MatchesReferenceCurvesAtSamplePoints) {
    // Guards against a dropped row, which the loop below would not notice. A new easing type needs
    // a row here and a new count.
    ASSERT_EQ(std::size(kReferences), 35u);
    // Quarters are exact in float, so the cast below loses nothing and the end and midpoint
    // comparisons in the formulas hit exactly.
    const double samples[] = {0, 0.25, 0.5, 0.75, 1};
    for (const Reference& ref : kReferences) {
        for (double t : samples) {
            // No EaseParams are passed, so this also pins the defaults: changing the default
            // overshoot, period or flash count breaks the matching rows.
            EXPECT_NEAR(Ease(ref.type, static_cast<float>(t)), ref.f(t), 1e-5)
                << ToString(ref.type) << " at " << t;
        }
    }
}

TEST(Easing, InputIsClampedAndOutOfRangeTypeIsLinear) {
    // Unclamped, squaring would give 1 here and 4 on the next line.
    EXPECT_FLOAT_EQ(Ease(EasingType::InQuad, -1), 0);
    EXPECT_FLOAT_EQ(Ease(EasingType::InQuad, 2), 1);
    EXPECT_FLOAT_EQ(Ease(static_cast<EasingType>(99), 0.3f), 0.3f);
}

TEST(Easing, ParamsShapeBackElasticAndFlash) {
    EaseParams strong;
    strong.overshoot = 3;
    // InBack is (s + 1) * t^3 - s * t^2 with overshoot s: 0.5 - 0.75 = -0.25, a dip below the
    // start.
    EXPECT_FLOAT_EQ(Ease(EasingType::InBack, 0.5f, strong), 0.125f * 4 - 0.25f * 3);

    EaseParams three;
    // Three strokes of a third each: up, down, up. The first peak is at 1/3, and 0.5 lies halfway
    // down the second stroke.
    three.flashes = 3;
    EXPECT_FLOAT_EQ(Ease(EasingType::Flash, 1, three), 1);       // odd count ends at 1
    EXPECT_FLOAT_EQ(Ease(EasingType::Flash, 0.5f, three), 0.5f); // falling stroke
    EXPECT_FLOAT_EQ(Ease(EasingType::Flash, 1.0f / 3.0f, three), 1);

    EaseParams wide;
    wide.period = 0.6f;
    // Only shows that the period has an effect; no particular value is pinned.
    EXPECT_NE(Ease(EasingType::OutElastic, 0.3f, wide), Ease(EasingType::OutElastic, 0.3f));
}

TEST(Easing, CustomFollowsItsCurve) {
    Easing easing;
    EXPECT_EQ(easing.type, EasingType::OutQuad);
    easing.type = EasingType::Custom;
    // Falls from 1 at time 0 to 0 at time 1, so a result of 0.75 at 0.25 can't be mistaken for a
    // rising ease.
    easing.curve = AnimationCurve::Linear(0, 1, 1, 0);
    EXPECT_FLOAT_EQ(easing.Evaluate(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(easing.Evaluate(2), 0);
    easing.type = EasingType::InQuad; // the curve is only read for Custom
    EXPECT_FLOAT_EQ(easing.Evaluate(0.5f), 0.25f);
    // The free function receives no curve, so Custom behaves as linear there.
    EXPECT_FLOAT_EQ(Ease(EasingType::Custom, 0.4f), 0.4f);
}

TEST(Easing, NamesRoundTrip) {
    // Valid values run from 1 to 36 without gaps; 0 and 37 are rejected below.
    for (int value = 1; value <= 36; ++value) {
        const auto type = static_cast<EasingType>(value);
        ASSERT_FALSE(ToString(type).empty()) << value;
        EXPECT_EQ(EasingFromName(ToString(type)), type);
        // Passes whichever JSON form the enum is written in; the next line requires that plain
        // integers are read too.
        EXPECT_EQ(nlohmann::json(type).get<EasingType>(), type);
        EXPECT_EQ(nlohmann::json(value).get<EasingType>(), type);
    }
    EXPECT_EQ(ToString(EasingType::OutQuad), "OutQuad");
    EXPECT_EQ(ToString(EasingType::Custom), "Custom");
    // Name lookup is case-sensitive, and an unknown name gives an empty optional rather than an
    // exception.
    EXPECT_EQ(EasingFromName("outquad"), std::nullopt);
    EXPECT_EQ(ToString(static_cast<EasingType>(0)), "");

    // JSON texts: an unknown name, the integers just outside the range, a fraction and a boolean.
    // Unlike EasingFromName, reading these must throw.
    const char* bad[] = {R"("Wobble")", "0", "37", "1.5", "true"};
    for (const char* text : bad) {
        EXPECT_THROW((void)nlohmann::json::parse(text).get<EasingType>(), nlohmann::json::exception) << text;
    }
}

} // namespace
} // namespace eng
