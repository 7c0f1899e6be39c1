/*
 * Checks the shared random generator from its raw output up to the shaped draws built on it: known
 * values, replay from a seed or saved state, range limits and evenness of spread. Each test first
 * puts the generator into a fixed state, so the statistical tolerances give the same verdict on
 * every run. The fixture saves the state before a test and restores it after.
 */
#include "engine/core/Random.h"

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using eng::Random;

// Leaves the process-wide generator as it found it.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { _saved = Random::GetState(); }
    void TearDown() override { Random::SetState(_saved); }

private:
    Random::State _saved{};
};

// One of each kind of draw, so a change to any mapping shows up.
std::vector<float> MixedDraws() {
    // Each round adds eight floats: one from each of the three scalar draws, two from the circle
    // and three from the sphere, so 160 in all. Comparing two such lists is exact, as equal states
    // must give equal bits.
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(Random::Range(-50, 50)));
        out.push_back(Random::Range(-2.0f, 3.0f));
        out.push_back(Random::Value());
        const glm::vec2 c = Random::InsideUnitCircle();
        const glm::vec3 s = Random::OnUnitSphere();
        out.insert(out.end(), {c.x, c.y, s.x, s.y, s.z});
    }
    return out;
}

TEST_F(RandomTest, GeneratorMatchesTheReferenceXoshiro128StarStar) {
    // Output of the authors' reference implementation from this state.
    Random::SetState({{0x964D4A0Cu, 0xD40AB895u, 0xAD7FDECBu, 0x3006F0F0u}});
    // Consecutive outputs, so the order matters: a wrong state update shows from the second value
    // on even if the first is right.
    const std::array<std::uint32_t, 4> expected = {0xF1391922u, 0x6FE53806u, 0xA5BE2840u, 0xF510EE70u};
    for (std::uint32_t value : expected) EXPECT_EQ(Random::NextUInt(), value);
}

TEST_F(RandomTest, SameSeedReplaysTheSameDrawsAndOtherSeedsDiffer) {
    Random::InitState(1234);
    const std::vector<float> first = MixedDraws();
    Random::InitState(1234);
    EXPECT_EQ(MixedDraws(), first);
    Random::InitState(1235);
    EXPECT_NE(MixedDraws(), first);
}

TEST_F(RandomTest, SavedStateResumesTheSequence) {
    Random::InitState(7);
    // Moves the generator off its freshly seeded state, so the saved state is one from the middle
    // of a sequence. Seeding with 99 later makes sure SetState alone brings the sequence back.
    Random::NextUInt();
    const Random::State mid = Random::GetState();
    const std::vector<float> after = MixedDraws();
    Random::InitState(99);
    Random::SetState(mid);
    EXPECT_EQ(MixedDraws(), after);
}

TEST_F(RandomTest, IntegerRangeExcludesItsUpperBoundAndReachesEveryValue) {
    Random::InitState(11);
    std::array<int, 5> counts{};
    for (int i = 0; i < 50000; ++i) {
        const int v = Random::Range(-2, 3);
        // These asserts end the test before a stray value could index outside counts; v + 2 maps
        // -2..2 onto 0..4.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++counts[static_cast<std::size_t>(v + 2)];
    }
    for (int count : counts) EXPECT_NEAR(count, 10000, 500); // uniform within 5%
}

TEST_F(RandomTest, IntegerRangeWithEmptySpanAnswersMinWithoutDrawing) {
    Random::InitState(5);
    const Random::State before = Random::GetState();
    EXPECT_EQ(Random::Range(4, 4), 4);
    // A reversed span counts as empty for integers, unlike the float overload, which accepts its
    // bounds in either order. The unchanged state proves that neither call consumed a draw.
    EXPECT_EQ(Random::Range(4, -10), 4);
    EXPECT_EQ(Random::GetState(), before);
}

TEST_F(RandomTest, IntegerRangeSpanningAllInts) {
    Random::InitState(8);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, which does not fit in an int, so a width computed in signed
        // arithmetic would overflow. Seeing both signs shows the range did not collapse to one
        // side.
        const int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST_F(RandomTest, FloatRangeStaysWithinBoundsInEitherOrder) {
    Random::InitState(21);
    struct Case {
        float a, b;
    };
    // Covers ordered, reversed and zero-width bounds. In the last pair the difference, 6.8e38,
    // exceeds the largest float, so a plain b - a would become infinite.
    const Case cases[] = {{-1.5f, 2.5f}, {3.0f, -3.0f}, {0.25f, 0.25f}, {-3.4e38f, 3.4e38f}};
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_FALSE(std::isnan(v));
            ASSERT_GE(v, std::fmin(c.a, c.b)) << c.a << ".." << c.b;
            ASSERT_LE(v, std::fmax(c.a, c.b)) << c.a << ".." << c.b;
        }
    }
}

TEST_F(RandomTest, ValueCoversTheUnitInterval) {
    Random::InitState(2);
    // Each starts at the opposite end of the interval, so the first draw replaces both.
    float lo = 1.0f, hi = 0.0f;
    double sum = 0.0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
        sum += v;
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    // The mean of 100000 uniform draws has a standard error near 0.001, so 0.01 leaves ample room
    // while still catching a skewed mapping.
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST_F(RandomTest, GeometricSamplesLieWhereTheySayAndCoverAllDirections) {
    Random::InitState(17);
    glm::vec3 circleMean(0.0f), insideMean(0.0f), onMean(0.0f);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 c = Random::InsideUnitCircle();
        const glm::vec3 in = Random::InsideUnitSphere();
        const glm::vec3 on = Random::OnUnitSphere();
        // The small margins here and below allow for float rounding in the samples and in length
        // itself.
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        circleMean += glm::vec3(c, 0.0f);
        insideMean += in;
        onMean += on;
    }
    // A sampler stuck in one quadrant or octant would move its mean well away from zero.
    for (const glm::vec3& mean : {circleMean, insideMean, onMean})
        EXPECT_LT(glm::length(mean / float(n)), 0.03f);
}

} // namespace
