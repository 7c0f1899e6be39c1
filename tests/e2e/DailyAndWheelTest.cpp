// The reward loop in the real window (under X11 or Xvfb), as a new player meets it: the daily
// calendar opens by itself at start-up, day 1 is claimed and its coins fly to the counter;
// then the lucky wheel's free spin turns the wheel and its slot pays. After the run the
// saved record holds the coins, the claim and the spin. Screenshots go to $BS_E2E_SHOTS or
// <temp>/battle-sandbox-e2e-rewards, at the size given by BS_E2E_WINDOW (default 720x1280).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/GameSession.h"
#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
#include "engine/app/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "rewards/DailyRewardItem.h"
#include "rewards/PopupDailyReward.h"
#include "rewards/PopupLuckyWheel.h"
#include "rewards/WheelItem.h"
#include "screens/ArrangeTeamScreen.h"
#include "ui/GUIManager.h"
#include "ui/MoneyClaimFx.h"
#include "ui/MoneyTween.h"
#include "ui/ZelButton.h"

namespace {

// Plays the reward loop with a coroutine that injects mouse input while the engine runs, then
// checks the result twice: in the live game and in the file it saved. The test empties a data
// folder, points the shared store at it, builds the world and session, and hands control to
// Application::Run. RewardPlayer's script then advances frame by frame and writes what it saw into
// an Outcome. That Outcome belongs to the test because the component dies with the world, before
// the final comparisons with the stored record.
constexpr int kBootFrames = 60 * 60;

// The fallback name carries the process id, so test processes running side by side don't overwrite
// each other's pictures.
std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("BS_E2E_SHOTS")) return dir;
    return std::filesystem::temp_directory_path() /
           ("battle-sandbox-e2e-rewards-" + std::to_string(::getpid()));
}

glm::vec2 CentreOf(const eng::Component& element) {
    return element.GetGameObject().GetComponent<eng::RectTransform>()->GetScreenBounds().Center();
}

// The script fills this in as it goes. A field still at -1 means that step was never reached,
// while a slotValue of -2 marks a gift; both are below zero, so the test skips the coin sum for
// them.
struct Outcome {
    bool finished = false;
    int moneyAfterDay1 = -1;
    int moneyAfterSpin = -1;
    int slotValue = -1;
};

// True once the panel exists and has faded in. A panel without a CanvasGroup has no fade to wait
// for and counts as shown at once.
template <class Panel>
bool Shown() {
    const Panel* p = Panel::Instance();
    if (!p) return false;
    const eng::CanvasGroup* group = p->template GetComponent<eng::CanvasGroup>();
    return !group || group->alpha >= 0.999f;
}

// Both public fields must be set before Start runs, which the callback given to AddComponent takes
// care of. The outcome pointer refers to a local of the test that outlives the world.
class RewardPlayer : public eng::Behaviour {
public:
    std::filesystem::path shots;
    Outcome* outcome = nullptr;

    void Start() override { StartRoutine(Script()); }

private:
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the loop, so one that comes true on the last frame still passes. A timeout
    // doesn't throw: it records the failure, sets _failed and returns, so callers must test
    // _failed before they use what they waited for. The condition is taken by value to stay alive
    // in the coroutine while it is suspended.
    eng::Routine WaitFor(std::function<bool()> done, int maxFrames, const char* what) {
        for (int i = 0; i < maxFrames && !done(); ++i) co_await eng::NextFrame{};
        if (!done()) {
            ADD_FAILURE() << "timed out waiting for " << what;
            _failed = true;
        }
    }
    eng::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await eng::NextFrame{};
    }
    // The position is read once, so the element should have stopped moving. The press lasts two
    // frames, and the two frames after the release let the click take effect before the caller
    // checks it.
    eng::Routine Tap(const eng::Component& element) {
        const glm::vec2 p = CentreOf(element);
        eng::Input::InjectMouseMove(p);
        eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, true);
        co_await eng::NextFrame{};
        eng::Input::InjectMouseMove(p);
        co_await eng::NextFrame{};
        eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, false);
        co_await eng::NextFrame{};
        co_await eng::NextFrame{};
    }
    eng::Routine Shot(const char* name) {
        co_await eng::WaitForEndOfFrame{};
        const std::filesystem::path path = shots / name;
        EXPECT_TRUE(eng::SaveScreenshot(path)) << path;
        std::printf("[e2e] %s\n", path.c_str());
    }
    static int Money() { return GameManager::Instance()->data.user.money; }
    // The number on display, which can lag behind Money() while coins are flying or the label is
    // counting up. Compare the two only after both have settled.
    static int Counter() {
        return ArrangeTeamScreen::Instance()->GetComponentInChildren<MoneyTween>()->CurrentMoney();
    }

    eng::Routine Script() {
        // 1. A new player: after the consent (answered here), the calendar opens over the
        // arrange-team screen, day 1 claimable.
        co_await WaitFor([] { return Shown<PopupDailyReward>() || GUIManager::Instance()->GetTopPopup(); },
                         kBootFrames, "the first start-up popup");
        // Puts away whatever lies over or before the calendar. The loop also ends when the
        // calendar is on top but still fading in, or when no popup is open for a moment; the wait
        // below covers both cases.
        while (!Shown<PopupDailyReward>() && GUIManager::Instance()->GetTopPopup() &&
               GUIManager::Instance()->GetTopPopup()->GetId() != UiPanelType::PopupDailyReward) {
            co_await Frames(30);
            GUIManager::Instance()->DismissTopPopup();
            co_await Frames(10);
        }
        co_await WaitFor(Shown<PopupDailyReward>, 600, "the daily calendar at start-up");
        // _failed is never cleared, so this one test catches a timeout in either of the two waits
        // above.
        if (_failed) co_return Quit();
        co_await Frames(20);
        co_await Shot("w01-daily.png");
        DailyRewardItem& day1 = *PopupDailyReward::Instance()->dailyRewardItems.front();
        EXPECT_EQ(day1.GetStatus(), DailyRewardItem::Status::Claimable);
        co_await Tap(*day1.button);
        // Compares the whole balance with the day's value, so it also requires the new player to
        // have started with no coins.
        EXPECT_EQ(Money(), day1.CoinValue()) << "day 1's coins are credited at once";
        co_await Frames(12);
        co_await Shot("w02-daily-claimed.png");
        co_await WaitFor([] { return MoneyClaimFx::CoinsOnTheWay() == 0; }, 600, "the coins to land");
        co_await Frames(20);
        EXPECT_EQ(Counter(), Money()) << "the counter counted up to the balance";
        // Taken before the spin, as the base to which the test adds the slot's value.
        outcome->moneyAfterDay1 = Money();
        PopupDailyReward::Instance()->Close();
        co_await WaitFor([] { return !PopupDailyReward::Instance(); }, 120, "the calendar to close");
        co_await Frames(40); // its closing animation
        // Whatever start-up queued after it (the tutorial) is put away too.
        while (GUIManager::Instance()->GetTopPopup()) {
            // Lets the popup finish opening before it is dismissed, and finish closing before the
            // top one is read again.
            co_await Frames(30);
            GUIManager::Instance()->DismissTopPopup();
            co_await Frames(40);
        }

        // 2. The lucky wheel's free spin, through its entry button.
        eng::Transform* entry =
            ArrangeTeamScreen::Instance()->GetTransform().Find("Lucky Wheel Button/Button");
        EXPECT_NE(entry, nullptr);
        // ASSERT can't be used here because its plain return is not allowed in a coroutine, so the
        // script leaves by hand before the null pointer is used.
        if (!entry) co_return Quit();
        co_await Tap(*entry->GetGameObject().GetComponent<ZelButton>());
        co_await WaitFor(Shown<PopupLuckyWheel>, 120, "the lucky wheel");
        if (_failed) co_return Quit();
        PopupLuckyWheel& wheel = *PopupLuckyWheel::Instance();
        co_await Frames(10);
        co_await Shot("w03-wheel.png");
        EXPECT_TRUE(wheel.spinBtn->interactable) << "a new player's free spin is available";
        co_await Tap(*wheel.spinBtn);
        EXPECT_TRUE(wheel.IsSpinning());
        co_await Frames(90);
        co_await Shot("w04-wheel-spinning.png");
        co_await WaitFor([&] { return !wheel.IsSpinning(); }, 60 * 8, "the wheel to stop");
        if (_failed) co_return Quit();
        // Read only after the wheel has stopped, when the slot under the pointer is final.
        const WheelItem& paid = *wheel.wheelItems.at(wheel.SlotUnderPointer());
        outcome->slotValue = paid.type == RewardType::Gift ? -2 : paid.Value();
        co_await Frames(30);
        co_await Shot("w05-wheel-paid.png");
        co_await WaitFor([] { return MoneyClaimFx::CoinsOnTheWay() == 0; }, 600, "the wheel's coins to land");
        co_await Frames(20);
        outcome->moneyAfterSpin = Money();
        EXPECT_EQ(Counter(), Money());
        Quit();
    }
    // The result is written before the application is asked to stop. If the run ends by its frame
    // limit instead, finished keeps its initial false and the test reports it.
    void Quit() {
        outcome->finished = !_failed;
        eng::Application::Quit();
    }
    bool _failed = false;
};

TEST(DailyAndWheelTest, ClaimDayOneAndSpinOnceInTheRealWindowThenTheRecordHoldsThem) {
    {
        // The probe has its own scope so that it is gone before the game opens its window. Without
        // a display the test ends here, before it touches any file.
        eng::Window probe;
        std::string error;
        if (!probe.Open(error)) GTEST_FAIL() << "no window could open: " << error;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bs-e2e-rewards-" + std::to_string(::getpid()));
    // A process id can come round again, and a record left by an earlier run would mean the player
    // is no longer new.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::filesystem::path store = data / eng::PreferenceStore::FileName;
    eng::PreferenceStore::SetSharedFile(store);
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    eng::Input::Reset();

    Outcome outcome;
    const std::filesystem::path shots = ShotFolder();
    std::filesystem::create_directories(shots);
    {
        // The scope makes the session, audio and world go away, in that order, before the saved
        // file is read below.
        eng::World world;
        eng::AudioSystem audio(world, eng::AudioOutput::Loopback);
        GameSession session(false, true);
        eng::GameObject& object = eng::GameObject::Create("E2E Reward Player");
        // Keeps the script's object alive when the game changes scenes.
        eng::DontDestroyOnLoad(object);
        object.AddComponent<RewardPlayer>([&](RewardPlayer& p) {
            p.shots = shots;
            p.outcome = &outcome;
        });
        eng::AppOptions options;
        // A ceiling of 7200 frames, so that a stuck script can't run for ever.
        options.frames = kBootFrames * 2;
        options.fixedClock = true;
        options.scriptedInput = true;
        // A value such as 1080x1920 sets the width to 1080 and the height to 1920; text that
        // doesn't match leaves the options' own defaults.
        if (const char* size = std::getenv("BS_E2E_WINDOW"))
            std::sscanf(size, "%dx%d", &options.windowWidth, &options.windowHeight);
        else
            options.windowWidth = 720, options.windowHeight = 1280;
        EXPECT_EQ(eng::Application::Run(options), 0);
    }
    EXPECT_TRUE(outcome.finished) << "the script did not reach its end";
    EXPECT_GT(outcome.moneyAfterDay1, 0);
    // With 100 coins after day 1 and a slot worth 50, the balance must be 150.
    if (outcome.slotValue >= 0) {
        EXPECT_EQ(outcome.moneyAfterSpin, outcome.moneyAfterDay1 + outcome.slotValue);
    }

    // The quit saved the record: the coins, the claim and the spin.
    eng::PreferenceStore fromDisk(store);
    const std::string text = fromDisk.GetString("GameData").value_or("");
    // Stops on empty text, which json::parse would answer with an exception.
    ASSERT_FALSE(text.empty());
    const nlohmann::json user = nlohmann::json::parse(text)["user"];
    EXPECT_EQ(user["money"], outcome.moneyAfterSpin);
    EXPECT_EQ(user["dailyRewardClaimedCount"], 1);
    EXPECT_EQ(user["luckyWheelProgress"], 1);
    EXPECT_NE(user["lastFreeSpinTime"], "0001-01-01T00:00:00");
    EXPECT_NE(user["lastDailyRewardClaimTime"], "0001-01-01T00:00:00");
    // The store and the input are shared by the whole process, so both are reset for the tests
    // that follow.
    eng::PreferenceStore::SetSharedFile({});
    eng::Input::Reset();
    std::filesystem::remove_all(data);
}

} // namespace
