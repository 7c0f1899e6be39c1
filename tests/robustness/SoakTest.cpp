// A short soak: small random battles one after another, each in a new World, through the
// headless simulator. Every battle keeps its units on the ground, ends with a result (or
// stays a stalemate when only one side has units), leaves no object behind, and a seed run
// again after the others replays the same battle.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "app/BattleSimulator.h"
#include "engine/core/Object.h"
#include "game/ConfigLoader.h"

namespace {

const std::filesystem::path kShippedConfig = std::filesystem::path(BS_TEST_DIR) / ".." / "assets" / "config";

enum class Kind {
    Fight,    // both sides have units and fight to a result
    OneSided, // only one side has units: nothing ends the battle
    CutShort, // both sides, stopped after a few seconds (a restart in the middle of a fight)
};

struct SoakBattle {
    SimOptions options;
    Kind kind = Kind::Fight;
    uint32_t seed = 0;
};

std::string Describe(const SoakBattle& b) {
    std::ostringstream s;
    auto team = [&](const SimTeam& t) {
        for (const auto& [id, n] : t.units) s << id << "=" << n << " ";
    };
    s << "seed " << b.seed << " blue: ";
    team(b.options.blue);
    s << "red: ";
    team(b.options.red);
    s << "max " << b.options.maxSeconds << " s";
    return s.str();
}

// A random team of 1..`most` units of the given types.
SimTeam RandomTeam(std::mt19937& rng, const UnitConfigGroup& types, int most) {
    SimTeam team;
    const int total = std::uniform_int_distribution<int>(1, most)(rng);
    std::vector<int> counts(types.unitConfigs.size(), 0);
    std::uniform_int_distribution<size_t> pick(0, counts.size() - 1);
    for (int i = 0; i < total; ++i) ++counts[pick(rng)];
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) team.units.emplace_back(types.unitConfigs[i].id, counts[i]);
    return team;
}

class SoakTest : public testing::Test {
protected:
    void SetUp() override {
        ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(kShippedConfig);
        ASSERT_TRUE(loaded.Ok()) << loaded.issues.Report();
        types = std::move(loaded.value.gameCfg.unitConfigGroup);
        ASSERT_FALSE(types.unitConfigs.empty());
        PrepareSimulation();
    }

    SoakBattle Roll(std::mt19937& rng, Kind kind) {
        SoakBattle b;
        b.kind = kind;
        b.seed = static_cast<uint32_t>(rng());
        b.options.randomLayout = true;
        b.options.maxUnits = 100;
        b.options.blue = RandomTeam(rng, types, 6);
        b.options.red = RandomTeam(rng, types, 6);
        b.options.maxSeconds = 150;
        if (kind == Kind::OneSided) {
            (rng() % 2 ? b.options.blue : b.options.red).units.clear();
            b.options.maxSeconds = 8;
        } else if (kind == Kind::CutShort) {
            b.options.maxSeconds = 2;
        }
        return b;
    }

    // Checks every invariant of one finished battle.
    static void ExpectSound(const SoakBattle& b, const SimReport& r) {
        SCOPED_TRACE(Describe(b) + " -> " + r.ToJson());
        EXPECT_EQ(r.placedBlue, b.options.blue.Total());
        EXPECT_EQ(r.placedRed, b.options.red.Total());
        EXPECT_EQ(r.fellThrough, 0);
        EXPECT_GT(r.lowestClearance, -SimReport::kFallThroughDepth);

        auto tally = [](const std::map<std::string, SimTypeStats>& side, int& survivors, int& deaths) {
            survivors = deaths = 0;
            for (const auto& [type, st] : side) {
                survivors += st.survivors;
                deaths += st.deaths;
            }
        };
        int blueAlive, blueDead, redAlive, redDead;
        tally(r.blue, blueAlive, blueDead);
        tally(r.red, redAlive, redDead);
        EXPECT_EQ(blueAlive + blueDead, r.placedBlue);
        EXPECT_EQ(redAlive + redDead, r.placedRed);

        switch (b.kind) {
            case Kind::Fight:
                ASSERT_NE(r.result, "Timeout");
                if (r.result == "BlueWin") {
                    EXPECT_GT(blueAlive, 0);
                    EXPECT_EQ(redAlive, 0);
                } else if (r.result == "RedWin") {
                    EXPECT_EQ(blueAlive, 0);
                    EXPECT_GT(redAlive, 0);
                } else {
                    EXPECT_EQ(r.result, "Draw");
                    EXPECT_EQ(blueAlive + redAlive, 0);
                }
                break;
            case Kind::OneSided:
                EXPECT_EQ(r.result, "Timeout");
                EXPECT_EQ(blueDead + redDead, 0);
                break;
            case Kind::CutShort:
                EXPECT_EQ(r.result, "Timeout");
                break;
        }
    }

    UnitConfigGroup types;
};

TEST_F(SoakTest, RandomBattlesInFreshWorldsKeepTheirInvariants) {
    std::mt19937 rng(0xB477);
    const std::vector<SoakBattle> battles = {
        Roll(rng, Kind::Fight),    Roll(rng, Kind::CutShort), Roll(rng, Kind::Fight),
        Roll(rng, Kind::OneSided), Roll(rng, Kind::Fight),    Roll(rng, Kind::CutShort),
    };
    const size_t objectsBefore = eng::Object::LiveCount();
    std::vector<SimReport> reports;
    for (const SoakBattle& b : battles) {
        reports.push_back(RunBattle(b.options, types, b.seed));
        ExpectSound(b, reports.back());
        EXPECT_EQ(eng::Object::LiveCount(), objectsBefore) << "objects left behind by " << Describe(b);
    }

    // The first battle again, after everything the others left in the process.
    const SimReport again = RunBattle(battles[0].options, types, battles[0].seed);
    EXPECT_EQ(again.result, reports[0].result);
    EXPECT_EQ(again.physicsSteps, reports[0].physicsSteps);
    EXPECT_DOUBLE_EQ(again.lowestClearance, reports[0].lowestClearance);
    using Side = std::map<std::string, SimTypeStats> SimReport::*;
    for (const Side side : {&SimReport::blue, &SimReport::red})
        for (const auto& [type, st] : reports[0].*side) {
            const SimTypeStats& st2 = (again.*side).at(type);
            EXPECT_EQ(st2.survivors, st.survivors) << type;
            EXPECT_EQ(st2.hits, st.hits) << type;
        }
}

} // namespace
