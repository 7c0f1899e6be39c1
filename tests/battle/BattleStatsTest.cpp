// The battle's statistics on the real physics: every figure adds up to what the battle itself
// reports (accepted hits, deaths, health lost), the chart follows the deaths, and the best
// fighter is the one with the most kills.
#include "BattleFixture.h"

#include <numeric>

#include "battle/BattleStats.h"
#include "battle/HitController.h"

namespace {

// Plays battles through the fixture's controller and checks the statistics against sources that do
// not depend on them: a listener counting accepted hits, each unit's own health, and the result
// the controller decides. One test runs five against five to the end and sums over the fighters.
// The other starts a second battle on top of an unfinished first, so the new start has to replace
// the old figures.
class BattleStatsTest : public BattleFixture {};

TEST_F(BattleStatsTest, FiguresAddUpToTheHitsDeathsAndHealthOfAMixedBattle) {
    for (int i = 0; i < 5; ++i) {
        // For i from 0 to 4 the x offsets are -6, -3, 0, 3 and 6. Blue gets three melee and two
        // ranged units, red the reverse.
        Place(i % 2 ? ranged : melee, Battlefield::kBlueZoneCenter + glm::vec3(-6 + 3.0f * i, 0, 0));
        Place(i % 2 ? melee : ranged, Battlefield::kRedZoneCenter + glm::vec3(-6 + 3.0f * i, 0, 0));
    }
    int accepted = 0;
    // The callback captures a local by reference, so it is removed with the same owner and number
    // before the test returns.
    HitController::onHitAccepted.AddListener(this, 9, [&](Unit*, Unit*) { ++accepted; });
    field.controller->StartBattle();
    BattleResult result;
    ASSERT_TRUE(RunToResult(result, 120));
    HitController::onHitAccepted.RemoveListener(this, 9);

    const BattleStats& stats = field.controller->Stats();
    EXPECT_FALSE(stats.Counting()) << "counting stops with the result";
    ASSERT_EQ(stats.Fighters().size(), 10u);
    int hits = 0, hitsTaken = 0, kills = 0, deaths = 0;
    float dealt = 0, taken = 0;
    for (const FighterStats& f : stats.Fighters()) {
        const Unit& u = *f.unit;
        hits += f.hits;
        hitsTaken += f.hitsTaken;
        kills += f.kills;
        dealt += f.damageDealt;
        taken += f.damageTaken;
        deaths += f.Alive() ? 0 : 1;
        EXPECT_EQ(f.Alive(), u.Health() > 0);
        // A last blow can take health below zero, and the excess must not count: with 100 maximum
        // and -12 left, the expected damage is 100, not 112.
        EXPECT_NEAR(f.damageTaken, u.Config()->maxHealth - std::max(u.Health(), 0.0f), 1e-3f)
            << "damage taken is the health the fighter lost";
        if (!f.Alive()) {
            EXPECT_GT(f.deathTime, 0);
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_EQ(hits, accepted);
    EXPECT_EQ(hitsTaken, accepted);
    EXPECT_EQ(kills, deaths) << "every death is somebody's kill";
    EXPECT_NEAR(dealt, taken, 1e-2f);

    // The chart: the start, then one point per death, in time order, ending at the survivors.
    const auto& living = stats.Living();
    ASSERT_EQ(static_cast<int>(living.size()), deaths + 1);
    EXPECT_EQ(living.front().blue, 5);
    EXPECT_EQ(living.front().red, 5);
    for (size_t i = 1; i < living.size(); ++i) {
        EXPECT_GE(living[i].time, living[i - 1].time);
        // Two deaths at the same moment still need two points, which is why equal times are
        // allowed above.
        EXPECT_EQ(living[i].blue + living[i].red, living[i - 1].blue + living[i - 1].red - 1);
    }
    int blueAlive = 0, redAlive = 0;
    // Totals are split by unit type, so each side's survivors are summed over its types.
    for (const UnitSide side : {UnitSide::Blue, UnitSide::Red})
        for (const auto& [type, t] : stats.Totals(side))
            (side == UnitSide::Blue ? blueAlive : redAlive) += t.survivors;
    EXPECT_EQ(living.back().blue, blueAlive);
    EXPECT_EQ(living.back().red, redAlive);
    EXPECT_EQ(result, field.controller->DecideResult());

    const FighterStats* best = stats.Best();
    ASSERT_NE(best, nullptr);
    for (const FighterStats& f : stats.Fighters()) EXPECT_LE(f.kills, best->kills);
    EXPECT_GE(best->firstKillTime, 0);
}

TEST_F(BattleStatsTest, ANewBattleStartsAFreshCountAndNoKillsMeansNoBest) {
    Place(melee, Battlefield::kBlueZoneCenter);
    field.controller->StartBattle();
    Frames(60);
    // Bound before the second start and read again after it, so the controller must refill this
    // same object.
    const BattleStats& stats = field.controller->Stats();
    ASSERT_EQ(stats.Fighters().size(), 1u);
    EXPECT_EQ(stats.Best(), nullptr);
    Place(ranged, Battlefield::kRedZoneCenter);
    field.controller->StartBattle();
    EXPECT_EQ(stats.Fighters().size(), 2u);
    EXPECT_EQ(stats.Living().size(), 1u);
    EXPECT_EQ(stats.Living().front().red, 1);
}

} // namespace
