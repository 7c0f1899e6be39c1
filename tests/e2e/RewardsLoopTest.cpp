// The battle's rewards in the real window: a player with two keys, away for three days,
// plays a battle to its result; the leaderboard opens over the result, applies the time
// away, climbs by the battle's score while a third key flies in from a fallen fighter;
// CONTINUE leaves the result panel, RESTART returns to the arrange-team screen, whose chest
// room button is lit; the room opens and one chest is opened. The record saved at the end
// holds the new score, offset and key count.
#include "e2e/WindowScript.h"

#include <chrono>

#include "battle/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/platform/AssetPath.h"
#include "engine/ui/Label.h"
#include "foundation/AnimatorParam.h"
#include "game/ConfigManager.h"
#include "game/Database.h"
#include "game/DateTime.h"
#include "game/GameManager.h"
#include "rewards/ChestItem.h"
#include "rewards/ChestRoomButton.h"
#include "rewards/PopupChestRoom.h"
#include "rewards/PopupLeaderboard.h"
#include "rewards/RankItem.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/PlayScreen.h"
#include "ui/SpawnUnitButton.h"
#include "ui/ZelButton.h"

namespace {

using namespace e2e;

// What the script saw, checked against the saved record after the run.
struct Seen {
    // Each field keeps -1 until the script reaches the step that fills it. Zero would be a
    // believable score or balance, so an early exit could pass for a real reading.
    int scoreAfterClimb = -1;
    int offsetAfterClimb = -1;
    int keysAfterChest = -1;
    int money = -1;
};

// A null pointer counts as not shown. The test is on the whole hierarchy, so a button under a
// hidden parent is not shown either.
bool Shown(const ZelButton* button) { return button && button->GetGameObject().IsActiveInHierarchy(); }

// Drives one battle and its rewards as a coroutine: each co_await lets the game run frames until a
// condition holds or its frame limit passes. After most waits the script tests _failed and quits,
// because the lines that follow dereference screens and popups which exist only if the wait
// succeeded.
class RewardsPlayer : public WindowScript {
public:
    // Not owned. The test points it at a local through RunGame's last callback, and that local has
    // to outlive the run because the script writes through it.
    Seen* seen = nullptr;

private:
    eng::Component& Named(const eng::Component& panel, const char* path) {
        eng::Transform* t = panel.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject().GetComponent<ZelButton>();
    }

    eng::Routine Script() override {
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen");
        if (_failed) co_return Quit();
        co_await CloseStartupPopups();
        ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();
        // A reference into the live game data, not a copy, so each later read of keys, score and
        // money sees what the game has changed since.
        UserData& user = GameManager::Instance()->data.user;
        EXPECT_EQ(user.KeyCount(), 2);
        eng::Transform* chestEntry = arrange.GetTransform().Find("Chest Room");
        if (!chestEntry) {
            ADD_FAILURE() << "no chest room button";
            co_return Quit();
        }
        ChestRoomButton& chestButton = *chestEntry->GetGameObject().GetComponent<ChestRoomButton>();
        // Two keys leave the button unlit. The same two checks are repeated with three keys after
        // the restart, where it has to be lit.
        EXPECT_EQ(chestButton.ShownKeys(), 2);
        EXPECT_FALSE(chestButton.Lit());
        co_await Shot("r01-arrange-two-keys.png");

        // A battle of both types on both sides.
        auto& toggles = arrange.ToggleButtons();
        co_await Tap(*toggles.at(0));
        co_await DragInZone(Battlefield::kBlueZoneCenter, -4, 4);
        co_await Tap(*toggles.at(1));
        co_await DragInZone(Battlefield::kRedZoneCenter, -4, 4);
        co_await Tap(*toggles.at(1));
        // Only a lower bound is checked: what matters here is that both sides can fight, not how
        // many fighters one drag yields.
        EXPECT_GE(TeamSize(true), 3);
        EXPECT_GE(TeamSize(false), 3);
        co_await Tap(Named(arrange, "Start"));
        co_await WaitFor(Interactive<PlayScreen>, 600, "the play screen");
        if (_failed) co_return Quit();
        PlayScreen& play = *PlayScreen::Instance();
        co_await WaitFor([&] { return play.endPanelAnimator->GetBool(AnimatorParam::End); }, kBattleFrames,
                         "the end of the battle");
        if (_failed) co_return Quit();
        // Has to stay directly behind the wait above. With frames in between, the leaderboard
        // could open by itself and the check would no longer show that the title came first.
        EXPECT_EQ(PopupLeaderboard::Instance(), nullptr) << "the result title shows first";

        // The leaderboard over the result: the time away first, then the climb.
        co_await WaitFor([] { return PopupLeaderboard::Instance() != nullptr; }, 300, "the leaderboard");
        if (_failed) co_return Quit();
        PopupLeaderboard& board = *PopupLeaderboard::Instance();
        // Counts the fallen of both teams from the controller's own lists. Each comparison adds 0
        // or 1 and a null entry adds 0, so two fallen blue and five fallen red fighters give 7. It
        // must run before the restart, which brings a fresh controller.
        int defeated = 0;
        for (const auto* team :
             {&UnitController::Instance()->BlueUnits(), &UnitController::Instance()->RedUnits()})
            for (const auto& u : *team) defeated += u && u->Health() <= 0;
        const ExtraFeatureConfig& extra = ConfigManager::Instance()->gameCfg.extraFeatureConfig;
        // Recomputes the expected score from the config instead of fixing a number. With a base of
        // 10 and 5 per defeat, say, four fallen fighters give 10 + 5 * 4 = 30.
        const int levelScore = extra.levelScoreBase + extra.levelScorePerDefeat * defeated;
        EXPECT_GT(user.totalScoreOffset, 0) << "three days away lower the standing";
        // A smaller rank number is the better place. Both ranks are already known here, before the
        // climb has played out.
        EXPECT_LT(board.NewRank(), board.OldRank());
        co_await Frames(20);
        co_await Shot("r02-leaderboard-opens.png");
        // Polled, not asserted at once, because the key is credited some frames after the popup
        // opens. It has to come from this battle: the record starts with two.
        co_await WaitFor([&] { return user.KeyCount() == 3; }, 120, "the third key");
        co_await Frames(15);
        co_await Shot("r03-key-flies-in.png");
        // The outcome stays None until the climb is over, so the score and the rank label are
        // compared only after it changes.
        co_await WaitFor([&] { return board.LastOutcome() != PopupLeaderboard::Outcome::None; }, 600,
                         "the climb");
        if (_failed) co_return Quit();
        // The seeded record sets no score, so this one battle has to account for all of it.
        EXPECT_EQ(user.score, levelScore);
        EXPECT_EQ(board.playerRank->rankText->text, RankItem::RankLabel(board.NewRank()));
        // Score and offset are noted here, once the climb has settled them. Keys and money wait
        // until the end of the script, because opening a chest still changes both.
        seen->scoreAfterClimb = user.score;
        seen->offsetAfterClimb = user.totalScoreOffset;
        // Either button may be the way out, so the wait accepts both and the tap below takes
        // CONTINUE if it is shown, otherwise the refusal.
        co_await WaitFor(
            [&] { return Shown(board.continueButton.Get()) || Shown(board.refuseAddRankButton.Get()); }, 600,
            "the way out of the leaderboard");
        if (_failed) co_return Quit();
        co_await Frames(30);
        co_await Shot("r04-leaderboard-climbed.png");
        co_await Tap(Shown(board.continueButton.Get()) ? *board.continueButton : *board.refuseAddRankButton);
        co_await WaitFor([] { return !GUIManager::Instance()->GetTopPopup(); }, 120,
                         "the leaderboard to close");
        co_await Frames(30);
        // Closing the leaderboard must leave the End flag set, since the restart button tapped
        // next sits in that same panel.
        EXPECT_TRUE(play.endPanelAnimator->GetBool(AnimatorParam::End)) << "the result panel stays";

        // Back on the arrange-team screen the chest room button is lit.
        co_await Tap(Named(*play.endPanelAnimator, "Window/Restart"));
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames,
                         "the arrange-team screen after the restart");
        if (_failed) co_return Quit();
        // Screen and button are looked up afresh. The references taken before the battle belong to
        // the screen as it was before the restart.
        ArrangeTeamScreen& again = *ArrangeTeamScreen::Instance();
        ChestRoomButton& lit =
            *again.GetTransform().Find("Chest Room")->GetGameObject().GetComponent<ChestRoomButton>();
        co_await Frames(5);
        EXPECT_TRUE(lit.Lit());
        EXPECT_EQ(lit.ShownKeys(), 3);
        co_await Shot("r05-arrange-three-keys.png");
        co_await Tap(lit);
        co_await WaitFor(Interactive<PopupChestRoom>, 120, "the chest room");
        if (_failed) co_return Quit();
        co_await Frames(30);
        PopupChestRoom& room = *PopupChestRoom::Instance();
        co_await Shot("r06-chest-room.png");
        // An int copy on purpose: user is a live reference, so the old balance would be gone once
        // the chest pays out.
        const int before = user.money;
        // Index 4 is the fifth chest, so the room has to hold at least five.
        ChestItem& chest = *room.chestItems.at(4);
        co_await Tap(*chest.chestButton);
        co_await Frames(30);
        EXPECT_TRUE(chest.Claimed());
        // Opening costs one key, 3 - 1 = 2. For the money only a rise is checked, not the amount.
        EXPECT_EQ(user.KeyCount(), 2);
        EXPECT_GT(user.money, before);
        co_await Shot("r07-chest-opened.png");
        // Read right before quitting, with no frame in between, so that these are the values the
        // saved record should hold.
        seen->keysAfterChest = user.KeyCount();
        seen->money = user.money;
        Quit();
    }
};

// Replaces the config and the clock, both shared by the whole process, seeds a returning player's
// record, plays the script, then compares the stored record with what the script saw. Both
// replacements are undone at the end so that later tests do not inherit them.
TEST(RewardsLoopTest, ABattleClimbsTheLeaderboardDropsTheThirdKeyAndTheChestRoomOpens) {
    { BS_NEED_WINDOW(); }
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    // Every finished battle drops a key in this run.
    ConfigAssets assets = *ConfigManager::Assets();
    assets.gameCfg.extraFeatureConfig.keyDropChance = 1;
    // Installs an edited copy. The config has to be in place before RunGame starts the game that
    // reads it.
    ConfigManager::InstallAssets(assets);
    const auto now = std::chrono::sys_days{std::chrono::year{2024} / 6 / 1} + std::chrono::hours{18};
    // The clock stands still during the run, so the time away is exactly 72 hours however slowly
    // the frames pass. The lambda captures by value and needs nothing from this scope.
    DateTime::SetClock([now] { return now; });

    Seen seen;
    const Outcome outcome = RunGame<RewardsPlayer>(
        [&](eng::PreferenceStore& store) {
            GameData record;
            record.user.KeyCount(2);
            // Measured from the pinned clock, so SetClock has to come before this callback runs.
            record.user.lastTimeLogOut = DateTime::Now() - std::chrono::hours(72);
            AsReturningPlayer(store, record);
        },
        [&](eng::PreferenceStore& store) {
            // Reads the record back from the store, not from memory, so the comparison covers
            // saving and loading as well. A failing ASSERT_TRUE leaves only this lambda, and the
            // clean-up after RunGame still runs.
            const std::optional<GameData> saved = Database::LoadData(store);
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(saved->user.score, seen.scoreAfterClimb);
            EXPECT_EQ(saved->user.totalScoreOffset, seen.offsetAfterClimb);
            EXPECT_EQ(saved->user.KeyCount(), seen.keysAfterChest);
            EXPECT_EQ(saved->user.money, seen.money);
        },
        [&](RewardsPlayer& player) { player.seen = &seen; });
    // Clock and config are put back before the outcome is judged, so a script that did not finish
    // still leaves them restored.
    DateTime::SetClock({});
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    EXPECT_TRUE(outcome.finished) << "the script did not reach its end";
}

} // namespace
