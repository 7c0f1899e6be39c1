// Whole battles on the real physics: they end, they repeat with the same seed, and a
// one-sided battle never ends by itself.
#include "BattleFixture.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
struct Outcome {
    bool ended = false;
    BattleResult result = BattleResult::Draw;
    std::vector<std::uint32_t> units; // UnitBits at the end
};
} // namespace

class WholeBattleTest : public BattleFixture {
public:
    void PlaceTeams(int perSideMelee, int perSideRanged, bool redToo = true) {
        auto grid = [&](glm::vec3 center, int i) {
            return center + glm::vec3(-6 + (i % 7) * 2.0f, 0, -2 + (i / 7) * 2.0f);
        };
        int i = 0;
        for (int k = 0; k < perSideMelee; ++k) Place(melee, grid(Battlefield::kBlueZoneCenter, i++));
        for (int k = 0; k < perSideRanged; ++k) Place(ranged, grid(Battlefield::kBlueZoneCenter, i++));
        if (!redToo) return;
        i = 0;
        for (int k = 0; k < perSideMelee; ++k) Place(melee, grid(Battlefield::kRedZoneCenter, i++));
        for (int k = 0; k < perSideRanged; ++k) Place(ranged, grid(Battlefield::kRedZoneCenter, i++));
    }
    Outcome Fight(float maxSeconds) {
        field.controller->StartBattle();
        Outcome o;
        o.ended = RunToResult(o.result, maxSeconds);
        o.units = UnitBits();
        return o;
    }
    // Every unit's health, position and rotation, bit for bit, blue then red; a unit that is
    // gone leaves one marker.
    std::vector<std::uint32_t> UnitBits() const {
        std::vector<std::uint32_t> bits;
        for (auto* list : {&field.controller->BlueUnits(), &field.controller->RedUnits()})
            for (const auto& u : *list) {
                if (!u) {
                    bits.push_back(0xDEADu);
                    continue;
                }
                const glm::vec3 p = u->GetTransform().GetPosition();
                const glm::quat q = u->GetTransform().GetRotation();
                for (float f : {u->Health(), p.x, p.y, p.z, q.w, q.x, q.y, q.z})
                    bits.push_back(std::bit_cast<std::uint32_t>(f));
            }
        return bits;
    }
};

TEST_F(WholeBattleTest, MixedTwentyAgainstTwentyEndsOnItsOwn) {
    PlaceTeams(12, 8);
    const Outcome o = Fight(120);
    EXPECT_TRUE(o.ended);
}

TEST_F(WholeBattleTest, OneSidedBattleNeverEndsByItself) {
    PlaceTeams(3, 2, false);
    const Outcome o = Fight(10);
    EXPECT_FALSE(o.ended);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

// The same seed and inputs give the same battle.
class DeterminismTest : public ::testing::Test {};

// A whole battle set up and torn down by hand, several to a test.
struct BattleRun : WholeBattleTest {
    // TestBody is pure virtual in the gtest base class, so without this empty body a BattleRun
    // could not be created as a local variable.
    void TestBody() override {}
    // gtest runs SetUp and TearDown by itself just for the test it is executing, so a battle made
    // by hand needs both called, Up before units are placed and Down last.
    void Up() { SetUp(); }
    void Down() { TearDown(); }
};

TEST_F(DeterminismTest, SameSeedSameResultAndFinalPositions) {
    Outcome first;
    for (int run = 0; run < 2; ++run) {
        BattleRun battle;
        battle.Up();
        battle.PlaceTeams(5, 3);
        const Outcome o = battle.Fight(60);
        if (run == 0) {
            first = o;
            EXPECT_FALSE(o.units.empty());
        } else {
            EXPECT_EQ(o.ended, first.ended);
            EXPECT_EQ(o.result, first.result);
            EXPECT_EQ(o.units, first.units) << "every unit ends in the same place, bit for bit";
        }
        battle.Down();
    }
}

// A crowd large enough that the worker pool takes part (the step's contact tests, bounding
// boxes and animation poses) plays out exactly as on one thread.
TEST_F(DeterminismTest, AnyThreadCountPlaysTheSameBattle) {
    std::vector<std::uint32_t> first;
    for (int threads : {1, 4}) {
        eng::WorkerPool::Shared().SetThreads(threads);
        BattleRun battle;
        battle.Up();
        for (const glm::vec3 center : {Battlefield::kBlueZoneCenter, Battlefield::kRedZoneCenter})
            for (int i = 0; i < 48; ++i)
                battle.Place(i % 4 == 3 ? battle.ranged : battle.melee,
                             center + glm::vec3(-6.9f + static_cast<float>(i % 12) * 1.25f, 0,
                                                -1.9f + static_cast<float>(i / 12) * 1.25f));
        battle.field.controller->StartBattle();
        for (int step = 0; step < 360; ++step) battle.world.Frame(1.0 / 60);
        if (threads > 1) {
            EXPECT_GT(eng::PhysicsWorld::Get().Stats().parallelContactSteps, 100);
        }
        const std::vector<std::uint32_t> units = battle.UnitBits();
        if (threads == 1) {
            first = units;
        } else {
            EXPECT_EQ(units, first) << threads << " threads";
        }
        battle.Down();
    }
    eng::WorkerPool::Shared().SetThreads(eng::WorkerPool::DefaultThreads());
}
