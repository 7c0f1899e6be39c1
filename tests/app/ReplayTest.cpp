// Battle files and replays: the format's round trip and every way a file can be unusable,
// a recorded battle fought again bit for bit on another number of threads, a fighter of an
// unknown type skipped, and a changed unit configuration refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/BattleSimulator.h"
#include "app/SimCommand.h"
#include "battle/BattleStarter.h"
#include "battle/HitController.h"
#include "battle/TimeManager.h"
#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/core/World.h"
#include "engine/platform/AssetPath.h"
#include "engine/render/MeshRenderer.h"
#include "game/ConfigManager.h"

namespace {

// A record with values that are easy to lose: the seed is above 2147483647, so it does not fit a
// signed 32-bit integer, and 3.3333333f needs enough digits to come back as the same float. The
// red zone stays unset, so the tests also cover a zone that is not known.
BattleRecord Sample() {
    BattleRecord r;
    r.seed = 4000000000u;
    r.configHash = "0123456789abcdef";
    r.placements = {{"melee", UnitSide::Blue, {-1.25f, 0.0f, -9.1f}},
                    {"ranged", UnitSide::Red, {3.3333333f, 0.1f, 9}}};
    r.blueZone = {{0, 0, -9}, {0, 2, 0}, {16, 6, 8}};
    r.result = "RedWin";
    r.fingerprint = "feedfacecafebeef";
    return r;
}

TEST(BattleRecordTest, RoundTripKeepsEveryBit) {
    const BattleRecord r = Sample();
    std::string error;
    // Parsing yields an empty result on failure and puts the reason into `error`, which the
    // assertion prints before anything dereferences `back`.
    const auto back = BattleRecord::FromJson(r.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->configHash, r.configHash);
    ASSERT_EQ(back->placements.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back->placements[i].type, r.placements[i].type);
        EXPECT_EQ(back->placements[i].side, r.placements[i].side);
        EXPECT_EQ(back->placements[i].position, r.placements[i].position) << "floats come back exactly";
    }
    EXPECT_EQ(back->blueZone.size, r.blueZone.size);
    // Sample sets no red zone; reading must keep it unknown and not turn it into a zone of size
    // zero.
    EXPECT_FALSE(back->redZone.Known());
    EXPECT_EQ(back->result, "RedWin");
    EXPECT_EQ(back->fingerprint, r.fingerprint);
}

TEST(BattleRecordTest, UnusableFilesSayWhy) {
    const std::string good = Sample().ToJson();
    // Swaps the first occurrence of `from` in the good text, so each case differs from a valid
    // file in one place. `from` must match the writer's spacing and number format exactly: if it
    // is not found, std::string::replace throws and the test fails.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each row pairs a damaged text with a fragment its error must contain. The side row expects
    // the index [0] as well, so that a long list of fighters points to the bad entry.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {good.substr(0, good.size() / 2), "not JSON"},
        {"", "not JSON"},
        {"[1, 2]", "not a battle file"},
        {replace("battle-sandbox-battle", "army"), "not a battle file"},
        {replace("\"version\": 1", "\"version\": 2"), "version 2 is not known"},
        {replace("\"version\": 1", "\"version\": \"1\""), "version"},
        {replace("\"seed\": 4000000000", "\"seed\": -1"), "seed"},
        {replace("\"side\": \"blue\"", "\"side\": \"green\""), "placements\"[0]"},
        {replace("\"x\": -1.25", "\"x\": null"), "\"x\""},
        {replace("\"size\": [16.0, 6.0, 8.0]", "\"size\": [16.0]"), "blueZone"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BattleRecord::FromJson(c.text, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << "said: " << error;
    }
}

// Gives every replay test the shipped unit types in `types`, a copy the tests can pass on or alter
// without touching the loaded configuration.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed load is fatal here, so GoogleTest skips the test body and Assets() is not read.
        ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
        types = ConfigManager::Assets()->gameCfg.unitConfigGroup;
        PrepareSimulation();
    }
    // The pool is shared by the whole process; a thread count left at 1 or 4 would carry over into
    // later tests.
    void TearDown() override { eng::WorkerPool::Shared().SetThreads(eng::WorkerPool::DefaultThreads()); }
    UnitConfigGroup types;
};

TEST_F(ReplayTest, ARecordedMixedBattleIsFoughtAgainBitForBitOnAnyNumberOfThreads) {
    SimOptions options;
    options.blue.units = {{"melee", 4}, {"ranged", 3}};
    options.red.units = {{"ranged", 3}, {"melee", 4}};
    options.maxSeconds = 120;
    // Recorded on one thread and fought again on four below, so a result that depends on how work
    // is split between threads shows up as a different fingerprint.
    eng::WorkerPool::Shared().SetThreads(1);
    const SimReport first = RunBattle(options, types, 21);
    // The comparison needs a battle that was decided, since two runs that both timed out would
    // prove little about the end.
    ASSERT_NE(first.result, "Timeout");
    ASSERT_FALSE(first.record.fingerprint.empty());
    EXPECT_EQ(first.record.configHash, UnitConfigHash(types));
    // Four and three fighters on each side make 7 + 7 = 14 placements.
    EXPECT_EQ(first.record.placements.size(), 14u);

    std::string error;
    // The replay uses the record after a trip through its JSON text, so rounding in the file
    // format would also show in the fight.
    const auto file = BattleRecord::FromJson(first.record.ToJson(), error);
    ASSERT_TRUE(file) << error;
    eng::WorkerPool::Shared().SetThreads(4);
    std::vector<std::string> skipped;
    const SimReport again = RunRecordedBattle(*file, options, types, skipped);
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(again.result, first.result);
    EXPECT_EQ(again.record.fingerprint, first.record.fingerprint);
    EXPECT_EQ(again.physicsSteps, first.physicsSteps);
    // From the per-side figures to the fighters, leaving out the wall time and the ground
    // watch's object names.
    auto figures = [](const SimReport& r) {
        const std::string j = r.ToJson();
        // Cuts the report from the "blue" key up to "lowestClearance", so it relies on the order
        // in which ToJson writes its keys.
        const size_t from = j.find("\"blue\""), to = j.find("\"lowestClearance\"");
        return j.substr(from, to - from);
    };
    EXPECT_EQ(figures(again), figures(first)) << "the same figures, fighter by fighter";
}

TEST_F(ReplayTest, ABattleStartedLaterInGameTimeEndsWithTheSameFingerprint) {
    // The window starts a battle after minutes of menus, the simulator at once: the end's
    // fingerprint must not depend on the game clock at the start.
    SimOptions options;
    options.blue.units = {{"melee", 2}, {"ranged", 1}};
    options.red.units = {{"ranged", 1}, {"melee", 2}};
    options.maxSeconds = 120;
    eng::WorkerPool::Shared().SetThreads(1);
    const SimReport first = RunBattle(options, types, 8);
    ASSERT_FALSE(first.record.fingerprint.empty()) << first.result;

    eng::World world;
    // Fifty physics steps a second against sixty frames: some frames run no step, so frames and
    // steps do not line up one to one.
    eng::Time::SetFixedDeltaTime(0.02f);
    TimeManager::Instance();
    Battlefield field = BuildBattlefield(options.maxUnits);
    // 600 frames of 1/60 s put the game clock at about 10 s before the fighters are placed.
    for (int i = 0; i < 600; ++i) world.Frame(1.0 / 60);
    std::string fingerprint;
    // The fingerprint is taken inside the end event, so frames or steps that follow cannot change
    // what is compared. The listener is added before the fighters are placed, so the end cannot
    // pass unheard.
    field.controller->onBattleEnd.AddListener(
        &fingerprint, 1, [&](BattleResult) { fingerprint = BattleFingerprint(*field.controller); });
    BattleStarter::Create(first.record, types, nullptr);
    // Runs until the listener has filled the string, for at most 60 * 120 = 7200 frames, the same
    // 120 s as maxSeconds. A battle that never ends leaves it empty and fails the comparison
    // below.
    for (int frame = 0; fingerprint.empty() && frame < 60 * 120; ++frame) world.Frame(1.0 / 60);
    EXPECT_EQ(fingerprint, first.record.fingerprint);
}

TEST_F(ReplayTest, TheHitSquashIsOnlyDrawnTheSameBattleWithoutItEndsBitForBitAlike) {
    SimOptions options;
    options.blue.units = {{"melee", 3}, {"ranged", 2}};
    options.red.units = {{"ranged", 2}, {"melee", 3}};
    options.maxSeconds = 120;
    eng::WorkerPool::Shared().SetThreads(1);
    const SimReport recorded = RunBattle(options, types, 5);
    ASSERT_FALSE(recorded.record.fingerprint.empty()) << recorded.result;

    // The recorded battle fought again twice in the window's way: with the squash, and with
    // every fighter's squash taken away once placed.
    for (const bool squash : {true, false}) {
        // Both passes build their own world and field, so nothing from the first can reach the
        // second.
        SCOPED_TRACE(squash ? "with the squash" : "without");
        eng::World world;
        eng::Time::SetFixedDeltaTime(0.02f);
        TimeManager::Instance();
        Battlefield field = BuildBattlefield(options.maxUnits);
        world.Frame(1.0 / 60);
        std::string fingerprint;
        field.controller->onBattleEnd.AddListener(
            &fingerprint, 1, [&](BattleResult) { fingerprint = BattleFingerprint(*field.controller); });
        BattleStarter::Create(recorded.record, types, nullptr);
        // Counts fighter-frames, not hits: three fighters squashed during the same frame add 3. It
        // proves that the first pass really drew the effect and the second did not.
        int squashedFrames = 0;
        for (int frame = 0; fingerprint.empty() && frame < 60 * 120; ++frame) {
            // Collected anew every frame, so no pointer is kept across a frame in which a fighter
            // may be removed.
            std::vector<HitController*> hits;
            world.FindObjectsOfType(hits);
            for (HitController* h : hits) {
                // Repeated before each frame, so it also reaches fighters that were not there on
                // the frame before.
                if (!squash) h->squashWarp.reset();
                if (h->squashWarp && h->squashWarp->active) ++squashedFrames;
            }
            world.Frame(1.0 / 60);
        }
        EXPECT_EQ(fingerprint, recorded.record.fingerprint);
        if (squash)
            EXPECT_GT(squashedFrames, 20) << "the hits that did not kill squashed their fighters";
        else
            EXPECT_EQ(squashedFrames, 0);
    }
}

TEST_F(ReplayTest, AFighterOfAnUnknownTypeIsSkippedAndTheRestPlaced) {
    SimOptions options;
    options.maxSeconds = 2;
    BattleRecord r;
    r.seed = 5;
    r.configHash = UnitConfigHash(types);
    // The unknown type stands between two known ones, so the test also shows that skipping it does
    // not end the placing of those after it. The hash matches `types`, which leaves the type name
    // as the one thing wrong with the record.
    r.placements = {{"melee", UnitSide::Blue, {0, 0, -9}},
                    {"dragon", UnitSide::Red, {0, 0, 9}},
                    {"ranged", UnitSide::Red, {2, 0, 9}}};
    std::vector<std::string> skipped;
    const SimReport report = RunRecordedBattle(r, options, types, skipped);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("dragon"), std::string::npos);
    // One fighter is left on each side: blue keeps its melee, and red keeps its ranged without the
    // dragon.
    EXPECT_EQ(report.placedBlue, 1);
    EXPECT_EQ(report.placedRed, 1);
}

TEST_F(ReplayTest, AChangedConfigurationChangesTheHashAndTheReplayIsRefused) {
    // Each field of a type, changed alone; only the shown name, the icon and the price
    // cannot change a battle.
    struct Case {
        const char* field;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(UnitConfig&);
        bool changesBattle;
    };
    // The rows follow the order of UnitConfig::VisitFields, since the two name lists are compared
    // element by element below.
    const Case cases[] = {
        {"id", [](UnitConfig& u) { u.id += "2"; }, true},
        {"unitName", [](UnitConfig& u) { u.unitName += "!"; }, false},
        {"unitTemplate", [](UnitConfig& u) { u.unitTemplate = "RangedUnit"; }, true},
        {"icon", [](UnitConfig& u) { u.icon += "_alt"; }, false},
        {"maxHealth", [](UnitConfig& u) { u.maxHealth += 1; }, true},
        {"attackDamage", [](UnitConfig& u) { u.attackDamage += 1; }, true},
        {"magicDamage", [](UnitConfig& u) { u.magicDamage += 1; }, true},
        {"armor", [](UnitConfig& u) { u.armor += 1; }, true},
        {"magicResistance", [](UnitConfig& u) { u.magicResistance += 1; }, true},
        {"attackCooldown", [](UnitConfig& u) { u.attackCooldown += 0.01f; }, true},
        {"attackRange", [](UnitConfig& u) { u.attackRange += 0.1f; }, true},
        {"movementSpeed", [](UnitConfig& u) { u.movementSpeed += 0.1f; }, true},
        {"knockBackForce", [](UnitConfig& u) { u.knockBackForce += 1; }, true},
        {"impulseForce", [](UnitConfig& u) { u.impulseForce += 1; }, true},
        {"price", [](UnitConfig& u) { u.price += 100; }, false},
        {"swingReach", [](UnitConfig& u) { u.swingReach += 0.5f; }, true},
        {"swingArc", [](UnitConfig& u) { u.swingArc += 10; }, true},
        {"slamRadius", [](UnitConfig& u) { u.slamRadius += 0.5f; }, true},
        {"slamLift", [](UnitConfig& u) { u.slamLift += 1; }, true},
        {"shotSpeed", [](UnitConfig& u) { u.shotSpeed += 1; }, true},
    };
    // A new field needs its own case here.
    std::vector<std::string> listed, tested;
    // The value parameter is `auto` because the fields differ in type; only the names are
    // collected.
    UnitConfig::VisitFields([&](const char* name, auto, bool) { listed.push_back(name); });
    for (const Case& c : cases) tested.push_back(c.field);
    // A field without a case, a case without a field, or a different order fails here.
    EXPECT_EQ(tested, listed);
    const std::string original = UnitConfigHash(types);
    // A separate copy must hash the same, so the hash rests on the contents and not on where they
    // are stored.
    EXPECT_EQ(original, UnitConfigHash(UnitConfigGroup(types)));
    for (const Case& c : cases) {
        UnitConfigGroup changed = types;
        // Alters the last type of a fresh copy, so one case cannot hide another and a hash that
        // covered only the first type would fail.
        c.change(changed.unitConfigs.back());
        // Checks both directions: raising swingArc by 10 must change the hash, while raising price
        // by 100 must leave it as it was, so a new price does not make old battle files unusable.
        EXPECT_EQ(UnitConfigHash(changed) != original, c.changesBattle) << c.field;
    }
    UnitConfigGroup changed = types;
    changed.unitConfigs[0].swingArc += 10;

    BattleRecord r;
    r.seed = 1;
    // The record carries the hash of the altered copy, while the shipped configuration has the
    // original swingArc.
    r.configHash = UnitConfigHash(changed);
    r.placements = {{"melee", UnitSide::Blue, {0, 0, -9}}};
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const auto path =
        std::filesystem::temp_directory_path() / ("bs-replay-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the command reads the file.
    std::ofstream(path) << r.ToJson();
    EXPECT_EQ(RunSimCommand({"--replay", path.string()}), 1);
    // Opening the path again truncates it, so just this broken text remains.
    std::ofstream(path) << "{\"format\": \"battle-sandbox-battle\", \"version\": 1, \"se";
    EXPECT_EQ(RunSimCommand({"--replay", path.string()}), 1) << "a cut-off file";
    std::filesystem::remove(path);
    EXPECT_EQ(RunSimCommand({"--replay", path.string()}), 1) << "a missing file";
    // Exit code 2 marks wrong arguments and 1 a file that cannot be replayed. The file is already
    // removed here, yet the clash of --replay with --blue must still give 2.
    EXPECT_EQ(RunSimCommand({"--replay", path.string(), "--blue", "melee=1"}), 2)
        << "fighters come from the file";
}

// The window's "watch again" fights the battle again in the same world, after the end's
// freeze and a load of the field's scene: whatever the simulation went through before (idle
// steps, a battle, bodies removed), the record is fought bit for bit as on a new world.
TEST_F(ReplayTest, ABattleFoughtAgainAfterSceneLoadsInOneWorldEndsAsOnANewWorld) {
    SimOptions options;
    options.blue.units = {{"melee", 4}, {"ranged", 3}};
    options.red.units = {{"ranged", 3}, {"melee", 4}};
    options.maxSeconds = 120;
    eng::WorkerPool::Shared().SetThreads(1);
    const SimReport first = RunBattle(options, types, 21);
    ASSERT_FALSE(first.record.fingerprint.empty()) << first.result;

    eng::World world;
    eng::Time::SetFixedDeltaTime(0.02f);
    TimeManager::Instance();
    Battlefield field;
    // The builder captures `field` by reference, so every load replaces the battlefield that the
    // loop below uses.
    eng::SceneManager::RegisterScene(0, "Field",
                                     [&](eng::Scene&) { field = BuildBattlefield(options.maxUnits); });
    // Frames between the load and the start: none, one or several physics steps.
    for (const int idle : {1, 2, 10}) {
        eng::SceneManager::LoadScene(0);
        // 1, 2 and 10 frames are about 0.017, 0.033 and 0.167 s against a physics step of 0.02 s,
        // so the battle starts at different points between two steps.
        for (int i = 0; i < idle; ++i) world.Frame(1.0 / 60);
        std::string fingerprint;
        // Added again in each pass, because the load has built a new controller and the string is
        // local to the pass.
        field.controller->onBattleEnd.AddListener(
            &fingerprint, 1, [&](BattleResult) { fingerprint = BattleFingerprint(*field.controller); });
        BattleStarter::Create(first.record, types, nullptr);
        for (int frame = 0; fingerprint.empty() && frame < 60 * 120; ++frame) world.Frame(1.0 / 60);
        // Each pass is compared with the record from the separate first run, not with the pass
        // before, so a drift shared by all passes is caught too.
        EXPECT_EQ(fingerprint, first.record.fingerprint) << "after " << idle << " idle frames";
        // As the result panel's buttons do: the end's freeze is undone before the next load.
        TimeManager::Instance()->ResetSpeed();
        TimeManager::Instance()->DoTimeScale(1, 0, nullptr);
        world.Frame(1.0 / 60);
    }
}

} // namespace
