/*
 * Checks the two conversions that touch and mouse input depend on: points with a top-left origin
 * into bottom-left pixels, and system finger identifiers into small reusable numbers. Both run on
 * plain values, without a window or events.
 */
#include "engine/app/InputPump.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

TEST(InputPumpTest, WindowPointsBecomeBottomLeftPixels) {
    struct Case {
        ViewMetrics view;
        glm::vec2 point;
        glm::vec2 expected;
    };
    const ViewMetrics plain{{720, 1280}, {720, 1280}};
    const ViewMetrics hiDpi{{360, 640}, {720, 1280}}; // two pixels per window unit
    // On the high density view the point (100, 200) doubles to (200, 400), then y is flipped: 1280
    // - 400 = 880.
    const std::vector<Case> cases = {
        {plain, {0, 0}, {0, 1280}},      {plain, {0, 1280}, {0, 0}},    {plain, {100, 200}, {100, 1080}},
        {hiDpi, {100, 200}, {200, 880}}, {hiDpi, {360, 640}, {720, 0}},
    };
    for (const Case& c : cases) {
        glm::vec2 p = WindowPointToScreen(c.point, c.view);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.point.x << "," << c.point.y;
    }

    // Normalized points scale by the pixel size: 0.5 * 720 = 360 and (1 - 0.25) * 1280 = 960.
    glm::vec2 centre = NormalizedPointToScreen({0.5f, 0.25f}, hiDpi);
    EXPECT_FLOAT_EQ(centre.x, 360.0f);
    EXPECT_FLOAT_EQ(centre.y, 960.0f);
}

TEST(InputPumpTest, FingersGetTheLowestFreeIdAndKeepIt) {
    FingerIdMap map;
    // The identifiers include one beyond 32 bits and a negative one, so neither narrowing nor
    // using them as an index would work.
    const std::int64_t a = 0x7000000000001, b = 42, c = -3;
    EXPECT_EQ(map.Press(a), 0);
    EXPECT_EQ(map.Press(b), 1);
    EXPECT_EQ(map.Press(a), 0) << "a finger already down keeps its id";
    EXPECT_EQ(map.Release(a), 0);
    EXPECT_EQ(map.Find(b), 1);
    EXPECT_EQ(map.Press(c), 0) << "the freed id is reused first";
    EXPECT_EQ(map.Release(a), std::nullopt);
    EXPECT_EQ(map.Find(a), std::nullopt);

    // At this point b holds 1 and c, pressed later, holds 0.
    std::vector<int> released = map.ReleaseAll();
    EXPECT_EQ(released, (std::vector<int>{1, 0}));
    EXPECT_EQ(map.Find(b), std::nullopt);
    EXPECT_EQ(map.Press(b), 0);
}

} // namespace
} // namespace eng
