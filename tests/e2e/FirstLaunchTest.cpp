// The game's home in the real window. A first launch: the consent popup before anything else,
// then a new player's daily calendar (closed unclaimed), then the tutorial over the arrange-team
// screen; both teams placed, the home control leads to
// the main screen, the settings switch the sound off and close by a tap on the background,
// START goes into the battle, its result, RESTART. A second launch on what the first left on
// disk: the sound still off, no consent and no tutorial; offline, START shows the no-internet
// notice and the main screen stays.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "e2e/WindowScript.h"
#include "engine/anim/Animator.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Screen.h"
#include "foundation/AnimatorParam.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "popups/PopupConsent.h"
#include "popups/PopupInterAdsNotif.h"
#include "popups/PopupNoInternet.h"
#include "popups/PopupNotification.h"
#include "popups/PopupQuit.h"
#include "popups/PopupRate.h"
#include "popups/PopupSetting.h"
#include "popups/PopupTutorial.h"
#include "rewards/PopupDailyReward.h"
#include "rewards/PopupLeaderboard.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/MainScreen.h"
#include "screens/PlayScreen.h"
#include "ui/SpawnUnitButton.h"
#include "ui/ZelButton.h"

namespace {

using namespace e2e;

// Runs the game twice in one test, the second time on the record that the first one saved. Each
// run is a coroutine script on top of HomeScript, which taps named buttons and waits for screens
// or popups to become usable. A wait that times out only sets _failed, so the scripts quit on it
// before they use the instance they waited for. Between the runs the test copies the first store's
// file aside and feeds its entries into the second store. The network answer is forced from
// outside, since it is shared by the process and the second script changes it midway.
bool Shown(const eng::Ref<eng::GameObject>& object) { return object.Get() && object->IsActiveSelf(); }

// False while there is no GUIManager, so a wait on it can't pass before the interface exists.
bool NoPopup() { return GUIManager::Instance() && !GUIManager::Instance()->GetTopPopup(); }

class HomeScript : public WindowScript {
protected:
    // The path is relative to the panel: Window/Accept is the child Accept of the panel's child
    // Window. It must lead to an object with a ZelButton, as the result is dereferenced.
    eng::Component& Named(const eng::Component& panel, const char* path) {
        eng::Transform* t = panel.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject().GetComponent<ZelButton>();
    }
    // The value in memory; what reached the disk is checked by the test after the first run.
    float SoundVolume() const { return GameManager::Instance()->data.setting.soundVolume; }

    // From the arrange-team screen to the main screen by its home control.
    eng::Routine GoHome() {
        // The arrange-team screen must be open and free of popups. A timeout is left in _failed
        // for the caller to handle.
        co_await Tap(Named(*ArrangeTeamScreen::Instance(), "Home"));
        co_await WaitFor(Interactive<MainScreen>, 600, "the main screen");
    }
};

// Needs an empty store. It leaves behind the state that SecondLaunch relies on: consent answered,
// tutorial seen, sound off and day 1 still unclaimed.
class FirstLaunch : public HomeScript {
    eng::Routine Script() override {
        co_await WaitFor(Interactive<PopupConsent>, kBootFrames, "the consent popup");
        if (_failed) co_return Quit();
        EXPECT_NE(ArrangeTeamScreen::Instance(), nullptr) << "the consent opens over the first screen";
        EXPECT_EQ(PopupTutorial::Instance(), nullptr) << "the tutorial waits for the consent";
        co_await Shot("h01-consent.png");
        co_await Tap(Named(*PopupConsent::Instance(), "Window/Accept"));
        // Checked without a wait, so the answer has to be recorded within the frames of the tap
        // itself.
        EXPECT_TRUE(GameManager::Instance()->data.user.isConsentUpdated);

        // A new player's first day can be claimed: the calendar comes next, then the tutorial.
        co_await WaitFor(Interactive<PopupDailyReward>, 600, "the daily calendar");
        if (_failed) co_return Quit();
        EXPECT_EQ(PopupTutorial::Instance(), nullptr) << "the tutorial waits for the calendar";
        co_await Shot("h01b-daily.png");
        co_await Tap(Named(*PopupDailyReward::Instance(), "Window/Close"));

        co_await WaitFor(Interactive<PopupTutorial>, 600, "the tutorial");
        if (_failed) co_return Quit();
        co_await Shot("h02-tutorial.png");
        co_await Tap(Named(*PopupTutorial::Instance(), "Window/GotIt"));
        co_await WaitFor(NoPopup, 120, "the tutorial to close");
        co_await Frames(30); // its shade fades out
        // Loads the flags afresh instead of looking at the popup, because the second launch
        // depends on the stored flag.
        EXPECT_TRUE(FlowFlags::Load().tutorialSeen);

        ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();
        // Toggle 0 goes with the blue zone and toggle 1 with the red one, so each must be tapped
        // before the drag in its zone.
        co_await Tap(*arrange.ToggleButtons().at(0));
        co_await DragInZone(Battlefield::kBlueZoneCenter, -2, 2);
        co_await Tap(*arrange.ToggleButtons().at(1));
        co_await DragInZone(Battlefield::kRedZoneCenter, -2, 2);
        // The exact number depends on how the drag spaces the fighters; the battle below just
        // needs someone on both sides.
        EXPECT_GE(TeamSize(true), 1);
        EXPECT_GE(TeamSize(false), 1);

        co_await GoHome();
        if (_failed) co_return Quit();
        MainScreen& main = *MainScreen::Instance();
        co_await Frames(30);
        co_await Shot("h03-main.png");

        co_await Tap(Named(main, "Settings"));
        co_await WaitFor(Interactive<PopupSetting>, 120, "the settings");
        if (_failed) co_return Quit();
        PopupSetting& settings = *PopupSetting::Instance();
        // Makes sure the sound was on, so that the zero after the tap proves a change.
        EXPECT_GT(SoundVolume(), 0.0f);
        co_await Tap(*settings.btnSound);
        EXPECT_EQ(SoundVolume(), 0.0f);
        // Both icons are checked, since showing the one without hiding the other would leave the
        // two on screen together.
        EXPECT_TRUE(Shown(settings.soundOff));
        EXPECT_FALSE(Shown(settings.soundOn));
        co_await Shot("h04-settings-sound-off.png");
        // The dimmed background above the window.
        co_await Tap(glm::vec2(eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.08f));
        co_await WaitFor(NoPopup, 120, "the settings to close by the background");
        co_await Frames(30);
        // The tap on the background must close the settings and do nothing to the screen beneath.
        EXPECT_EQ(GUIManager::Instance()->GetCurrentScreen(), &main);

        co_await Tap(Named(main, "Start"));
        co_await WaitFor(Interactive<PlayScreen>, 600, "the play screen");
        if (_failed) co_return Quit();
        PlayScreen& play = *PlayScreen::Instance();
        // Nobody is killed by the script here: the fighters settle the battle themselves, hence
        // the longer limit.
        co_await WaitFor([&] { return play.endPanelAnimator->GetBool(AnimatorParam::End); }, kBattleFrames,
                         "the result");
        // The button may become active some time after the leaderboard opens, so the popup, its
        // button and the button's visibility are tested in that order, and nothing is dereferenced
        // too early.
        co_await WaitFor(
            [] {
                return PopupLeaderboard::Instance() && PopupLeaderboard::Instance()->continueButton &&
                       PopupLeaderboard::Instance()->continueButton->GetGameObject().IsActiveInHierarchy();
            },
            1200, "the leaderboard's CONTINUE");
        if (_failed) co_return Quit();
        co_await Frames(30);
        co_await Tap(*PopupLeaderboard::Instance()->continueButton);
        co_await WaitFor(NoPopup, 120, "the leaderboard to close");
        co_await Frames(30);
        // RESTART sits on the result panel, which the leaderboard covered, so this tap has to wait
        // until that popup is gone.
        co_await Tap(Named(*play.endPanelAnimator, "Window/Restart"));
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames,
                         "the arrange-team screen after RESTART");
        // Gives start-up time to open a popup; checking at once could pass merely because it was
        // too early.
        co_await Frames(30);
        EXPECT_EQ(GUIManager::Instance()->GetTopPopup(), nullptr)
            << "no tutorial again, no rate after one battle";
        // The restart goes back to the first screen without losing the setting.
        EXPECT_EQ(SoundVolume(), 0.0f);
        Quit();
    }
};

// Needs the entries kept from FirstLaunch in its store before it starts. On an empty store the
// consent would open first and the steps below would not match.
class SecondLaunch : public HomeScript {
    eng::Routine Script() override {
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen");
        if (_failed) co_return Quit();
        // Day 1 was closed unclaimed: the calendar opens again, and alone.
        co_await WaitFor(Interactive<PopupDailyReward>, 600, "the daily calendar again");
        if (_failed) co_return Quit();
        co_await Tap(Named(*PopupDailyReward::Instance(), "Window/Close"));
        co_await WaitFor(NoPopup, 120, "the calendar to close");
        // The absence of a popup can't be waited for, so the script allows a second popup ample
        // time to appear before it checks that none did.
        co_await Frames(60);
        EXPECT_EQ(PopupConsent::Instance(), nullptr) << "answered on the first launch";
        EXPECT_EQ(PopupTutorial::Instance(), nullptr) << "closed on the first launch";
        EXPECT_EQ(SoundVolume(), 0.0f);

        co_await GoHome();
        if (_failed) co_return Quit();
        MainScreen& main = *MainScreen::Instance();
        co_await Tap(Named(main, "Settings"));
        co_await WaitFor(Interactive<PopupSetting>, 120, "the settings");
        if (_failed) co_return Quit();
        // No tap has changed the icon in this run, so it shows that the popup takes its state from
        // the loaded setting.
        EXPECT_TRUE(Shown(PopupSetting::Instance()->soundOff));
        // The first launch closed the settings by the background; this covers the other way out.
        co_await Tap(*PopupSetting::Instance()->closeButton);
        co_await WaitFor(NoPopup, 120, "the settings to close by the cross");
        co_await Frames(30);

        // Goes offline only now, so that everything before START ran with a connection. The answer
        // stays forced until the test replaces it.
        eng::Reachability::ForceAnswer(eng::NetworkReachability::NotReachable);
        co_await Tap(Named(main, "Start"));
        co_await WaitFor(Interactive<PopupNoInternet>, 120, "the no-internet notice");
        if (_failed) co_return Quit();
        co_await Shot("h05-no-internet.png");
        EXPECT_EQ(GUIManager::Instance()->GetCurrentScreen(), &main);
        // START must be stopped before the play screen is created, not merely covered by the
        // notice.
        EXPECT_EQ(PlayScreen::Instance(), nullptr);
        // 3 seconds of game time, and it is gone.
        co_await WaitFor(NoPopup, 60 * 4, "the notice to close itself");
        EXPECT_EQ(GUIManager::Instance()->GetCurrentScreen(), &main);

        // The popups no step above opens, one at a time over the main screen, for the shots.
        const std::vector<std::pair<const char*, std::function<void()>>> others = {
            {"h06-rate.png", [] { PopupRate::Show(); }},
            {"h07-notification.png", [] { PopupNotification::Show(PopupRate::kThanks, 3); }},
            {"h08-countdown.png", [] { PopupInterAdsNotif::Show(nullptr, 3); }},
            {"h09-quit.png", [] { PopupQuit::Show(); }},
        };
        // All popups are dismissed before the next one opens, so each picture shows a single
        // popup. The list lives in the coroutine, which keeps its names and functions valid across
        // the waits.
        for (const auto& [shot, open] : others) {
            open();
            co_await Frames(40);
            EXPECT_NE(GUIManager::Instance()->GetTopPopup(), nullptr) << shot;
            co_await Shot(shot);
            while (GUIManager::Instance()->GetTopPopup()) GUIManager::Instance()->DismissTopPopup();
            co_await Frames(30);
        }
        Quit();
    }
};

TEST(FirstLaunchTest, ConsentTutorialHomeSettingsBattleThenASecondLaunchKeepsTheSettings) {
    { BS_NEED_WINDOW(); }
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    // Keeps the result independent of the network of the machine that runs the test.
    eng::Reachability::ForceAnswer(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    // What the first launch left in the data folder, carried into the second.
    const std::filesystem::path kept =
        std::filesystem::temp_directory_path() / ("bs-e2e-home-" + std::to_string(::getpid()) + ".json");

    const Outcome first = RunGame<FirstLaunch>({}, [&](eng::PreferenceStore& store) {
        // A second store opened on the same file reads what was really written, not what the
        // running game still holds in memory.
        eng::PreferenceStore onDisk(store.File());
        const std::optional<GameData> saved = Database::LoadData(onDisk);
        // Inside a lambda this returns from the lambda alone: the copy is skipped, and the test
        // goes on to its own checks.
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->setting.soundVolume, 0.0f);
        std::error_code error;
        // Overwrites a file left under the same process id, and reports a failure through the
        // error code instead of an exception.
        std::filesystem::copy_file(store.File(), kept, std::filesystem::copy_options::overwrite_existing,
                                   error);
        EXPECT_FALSE(error) << error.message();
    });
    EXPECT_TRUE(first.finished) << "the first launch did not reach its end";

    eng::Reachability::ForceAnswer(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    const Outcome second = RunGame<SecondLaunch>(
        [&](eng::PreferenceStore& store) {
            // The entries are copied one by one into the store that the second run has been given,
            // so that run works on its own file and the kept copy stays unchanged.
            const eng::PreferenceStore previous(kept);
            for (const auto& [key, value] : previous.Entries()) store.SetString(key, value);
        },
        {});
    // Removes the forced answer so that later tests in this process don't inherit the offline
    // state. It comes before the final check and so happens whether or not the script finished.
    eng::Reachability::ForceAnswer(std::nullopt);
    std::filesystem::remove(kept);
    EXPECT_TRUE(second.finished) << "the second launch did not reach its end";
}

} // namespace
