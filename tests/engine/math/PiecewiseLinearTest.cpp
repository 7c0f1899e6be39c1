/*
 * Checks linear interpolation over points given in any order: 5 falls between (0, 0) and (10, 100)
 * and gives 50. Outside the points the end values hold; without points the result is 0.
 */
#include "engine/math/PiecewiseLinear.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(PiecewiseLinear, InterpolatesBetweenSortedPointsAndClamps) {
    EXPECT_FLOAT_EQ(PiecewiseLinear().Evaluate(1), 0);

    PiecewiseLinear f{{10, 100}, {0, 0}, {20, 50}};
    EXPECT_FLOAT_EQ(f.Evaluate(-5), 0);
    EXPECT_FLOAT_EQ(f.Evaluate(5), 50);
    EXPECT_FLOAT_EQ(f.Evaluate(10), 100);
    EXPECT_FLOAT_EQ(f.Evaluate(15), 75);
    EXPECT_FLOAT_EQ(f.Evaluate(40), 50);

    f.AddPoint(30, 0);
    EXPECT_FLOAT_EQ(f.Evaluate(25), 25);
    EXPECT_FLOAT_EQ(PiecewiseLinear({{3, 4}}).Evaluate(0), 4);
}

} // namespace
} // namespace eng
