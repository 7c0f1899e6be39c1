// The kept armies, the statistics and the replay in the real window (under X11 or Xvfb),
// played with injected input:
//
//   place both teams → ARMIES: save the field → clear → load it back → start, the speed
//   control beside the battle → the result (the leaderboard popup answered) → STATS → WATCH
//   AGAIN: the same battle to the same result, and nothing paid twice
//
// After the window closes, the headless simulator fights the same record and must reach the
// same result. Screenshots go where PlayLoopTest's go ($BS_E2E_SHOTS).
#include <unistd.h>

#include "E2EScript.h"
#include "app/BattleSimulator.h"
#include "battle/ArmyPreset.h"
#include "content/GameSession.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/AnimatorParam.h"
#include "game/ConfigManager.h"
#include "game/Database.h"
#include "game/FlowFlags.h"
#include "game/GameManager.h"
#include "screens/ArmyPresetsPanel.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/PlayScreen.h"
#include "screens/StatsPanel.h"
#include "ui/ToggleButton.h"

namespace {

using namespace e2e;

constexpr int kBootFrames = 60 * 60;
constexpr int kBattleFrames = 60 * 240;

struct Outcome {
    bool finished = false;
    BattleRecord record;
    std::string firstResult, firstFingerprint, againResult, againFingerprint;
};

class Player : public E2EScript {
public:
    Outcome* outcome = nullptr;

    void Start() override { StartRoutine(Script()); }

private:
    ToggleButton& Toggle(int i) { return *ArrangeTeamScreen::Instance()->ToggleButtons().at(i); }
    // Taps the control named `name` under `under`; a missing one fails the test, and the
    // script stops at its next check of _failed.
    eng::Routine TapControl(eng::Transform& under, const char* name) {
        ZelButton* b = FindButton(under, name);
        if (!b) {
            ADD_FAILURE() << "no control '" << name << "' under " << under.GetGameObject().GetName();
            _failed = true;
            co_return;
        }
        co_await Tap(*b);
    }
    eng::Routine TapControl(eng::Component& under, const char* name) {
        co_await TapControl(under.GetTransform(), name);
    }
    static ArmyPresetsPanel& Armies() {
        return *ArrangeTeamScreen::Instance()
                    ->GetTransform()
                    .Find("Armies Panel")
                    ->GetGameObject()
                    .GetComponent<ArmyPresetsPanel>();
    }
    // Hears the end of the battle that is about to start (the controller stays for the scene).
    void Listen(std::string& result, std::string& fingerprint) {
        UnitController::Instance()->onBattleEnd.AddListener(this, 1, [&result, &fingerprint](BattleResult r) {
            result = BattleResultName(r);
            fingerprint = BattleFingerprint(*UnitController::Instance());
        });
    }
    eng::Routine ToResult(PlayScreen& play) {
        co_await WaitFor([&] { return play.endPanelAnimator->GetBool(AnimatorParam::End); }, kBattleFrames,
                         "the end of the battle");
        // The leaderboard opens over the result after a short pause; it is answered.
        co_await Frames(150);
        co_await ClosePopups();
        co_await Frames(40);
    }

    eng::Routine Script() {
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen");
        if (_failed) co_return Quit();
        co_await CloseStartupPopups();
        ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();

        // 1. Both teams, of both free types.
        co_await Tap(Toggle(0));
        co_await DragInZone(Battlefield::kBlueZoneCenter, -2, 1);
        co_await Tap(Toggle(1));
        co_await DragInZone(Battlefield::kBlueZoneCenter + glm::vec3(0, 0, -2.5f), 1, 2.5f);
        co_await DragInZone(Battlefield::kRedZoneCenter, -2, 2);
        co_await Tap(Toggle(1));
        const auto placed = ArmyPreset::Capture(*UnitController::Instance(), "x").placements;
        EXPECT_GE(TeamSize(true), 3);
        EXPECT_GE(TeamSize(false), 2);

        // 2. Saved, cleared, loaded back.
        co_await TapControl(arrange, "Armies");
        co_await Frames(10);
        ArmyPresetsPanel& armies = Armies();
        EXPECT_TRUE(armies.IsOpen());
        const size_t shipped = armies.Armies().size();
        EXPECT_GE(shipped, 3u) << "the ready-made armies";
        co_await Tap(*armies.saveButton);
        EXPECT_EQ(armies.Armies().size(), shipped + 1);
        co_await Shot("20-armies.png");
        co_await TapControl(armies, "Close");
        co_await TapControl(arrange, "Clear");
        co_await Frames(1);
        EXPECT_EQ(TeamSize(true) + TeamSize(false), 0);
        co_await TapControl(arrange, "Armies");
        co_await Frames(5);
        if (_failed || armies.rowContainer->ChildCount() == 0) {
            ADD_FAILURE() << "no army in the list to load";
            co_return Quit();
        }
        co_await TapControl(*armies.rowContainer->GetChild(0), "Load"); // the newest first
        co_await Frames(2);
        const auto loaded = ArmyPreset::Capture(*UnitController::Instance(), "x").placements;
        EXPECT_EQ(loaded.size(), placed.size());
        for (size_t i = 0; i < std::min(loaded.size(), placed.size()); ++i)
            EXPECT_EQ(loaded[i].position, placed[i].position) << i;
        co_await Shot("21-armies-loaded.png");
        co_await TapControl(armies, "Close");

        // 3. The battle, with the speed control beside it, to its result.
        if (_failed) co_return Quit();
        co_await TapControl(arrange, "Start");
        co_await WaitFor(Interactive<PlayScreen>, 600, "the play screen");
        if (_failed) co_return Quit();
        co_await Frames(2);
        Listen(outcome->firstResult, outcome->firstFingerprint);
        PlayScreen& play = *PlayScreen::Instance();
        outcome->record = play.Battle();
        EXPECT_EQ(outcome->record.placements.size(), placed.size());
        EXPECT_TRUE(play.timeControl->IsActiveInHierarchy());
        co_await Frames(40);
        co_await Shot("22-battle.png");
        co_await ToResult(play);
        if (_failed) co_return Quit();
        co_await Shot("23-result.png");

        // 4. The statistics.
        co_await TapControl(play, "Stats");
        co_await Frames(10);
        StatsPanel& stats = *play.statsPanel;
        EXPECT_TRUE(stats.IsShown());
        EXPECT_GE(stats.RowCount(), 5) << "headings, two sides, their types";
        EXPECT_GT(stats.LinePieces(), 2);
        co_await Shot("24-stats.png");
        co_await TapControl(stats, "Close");
        EXPECT_FALSE(stats.IsShown());

        // 5. Watch again: the same battle, and nothing paid twice.
        const GameManager* gm = GameManager::Instance();
        const auto score = gm->data.user.score;
        const int keys = gm->data.user.KeyCount();
        co_await TapControl(play, "Watch Again");
        co_await WaitFor([] { return LoadingShown(); }, 120, "the loading layer");
        co_await WaitFor(Interactive<PlayScreen>, kBootFrames, "the play screen again");
        if (_failed) co_return Quit();
        co_await Frames(1);
        Listen(outcome->againResult, outcome->againFingerprint);
        PlayScreen& again = *PlayScreen::Instance();
        EXPECT_TRUE(UnitController::Instance()->IsReplay());
        co_await ToResult(again);
        if (_failed) co_return Quit();
        co_await Frames(200);
        EXPECT_EQ(GameManager::Instance()->data.user.score, score) << "a replay earns nothing";
        EXPECT_EQ(GameManager::Instance()->data.user.KeyCount(), keys);
        co_await Shot("25-replay-result.png");
        Quit();
    }
    void Quit() {
        outcome->finished = !_failed;
        eng::Application::Quit();
    }
};

TEST(ArmiesStatsReplayTest, SaveLoadFightReadTheStatsAndWatchAgainToTheSameEnd) {
    { BS_NEED_WINDOW(); }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bs-e2e-armies-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::PreferenceStore::SetSharedFile(data / eng::PreferenceStore::FileName);
    {
        // A returning player: the consent answered and the tutorial seen, so no first-launch
        // popup covers the field the script places on.
        GameData record;
        record.user.isConsentUpdated = true;
        Database::SaveData(record, eng::PreferenceStore::Shared());
        FlowFlags{.tutorialSeen = true}.Save(eng::PreferenceStore::Shared());
    }
    eng::DataDir::SetOverride(data);
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    eng::Input::Reset();

    Outcome outcome;
    std::filesystem::create_directories(ShotFolder());
    {
        eng::World world;
        eng::AudioSystem audio(world, eng::AudioOutput::Loopback);
        GameSession session(false);
        eng::GameObject& object = eng::GameObject::Create("E2E Player");
        eng::DontDestroyOnLoad(object);
        object.AddComponent<Player>([&](Player& p) { p.outcome = &outcome; });
        eng::AppOptions options;
        options.frames = kBootFrames * 3 + kBattleFrames * 2;
        options.fixedClock = true; // the script counts frames; a replay is exact on the same clock
        options.scriptedInput = true;
        if (const char* size = std::getenv("BS_E2E_WINDOW");
            size && std::sscanf(size, "%dx%d", &options.windowWidth, &options.windowHeight) != 2)
            options.windowWidth = options.windowHeight = 0;
        EXPECT_EQ(eng::Application::Run(options), 0);
    }
    EXPECT_TRUE(outcome.finished) << "the script did not reach its end";
    EXPECT_FALSE(outcome.firstResult.empty());
    std::printf("[e2e] fingerprints: first %s, watched again %s\n", outcome.firstFingerprint.c_str(),
                outcome.againFingerprint.c_str());
    EXPECT_EQ(outcome.againResult, outcome.firstResult) << "watch again ends the same";
    EXPECT_FALSE(outcome.firstFingerprint.empty());
    EXPECT_EQ(outcome.againFingerprint, outcome.firstFingerprint)
        << "watch again is the same battle, bit for bit";

    // The battle saved as a file and fought again headless, as `sim --replay` does: the window
    // and the simulator fight the same battle, bit for bit.
    if (!outcome.record.placements.empty()) {
        BattleRecord saved = outcome.record;
        saved.result = outcome.firstResult;
        saved.fingerprint = outcome.firstFingerprint;
        std::string error;
        const std::optional<BattleRecord> file = BattleRecord::FromJson(saved.ToJson(), error);
        ASSERT_TRUE(file) << error;
        PrepareSimulation();
        SimOptions options;
        std::vector<std::string> skipped;
        const SimReport headless =
            RunRecordedBattle(*file, options, ConfigManager::Assets()->gameCfg.unitConfigGroup, skipped);
        std::printf("[e2e] headless fingerprint %s\n", headless.record.fingerprint.c_str());
        EXPECT_TRUE(skipped.empty());
        EXPECT_EQ(headless.result, file->result) << "window and headless end the same";
        EXPECT_EQ(headless.record.fingerprint, file->fingerprint) << "window and headless, bit for bit";
    }
    eng::PreferenceStore::SetSharedFile({});
    eng::DataDir::SetOverride({});
    eng::Input::Reset();
    std::filesystem::remove_all(data);
}

} // namespace
