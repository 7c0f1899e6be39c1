// The game manager: creation with the player record, the first frame's settings and scene
// load, the coin balance, and the log-out saves on the platform's lifecycle notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameStartup.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Screen.h"
#include "game/Database.h"
#include "game/GameManager.h"
#include "game/ManagersTestSupport.h"
#include "screens/LoadingManager.h"

using gametest::ManagersRig;

namespace {

// Screen and Application hold static state that outlives a test. SetUp gives each test the same
// 1080 x 2340 screen and frame rate setting, and TearDown puts the headless size back for whatever
// runs next.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(1080, 2340);
        eng::Screen::ResetResolution();
        // Since the rate starts at -1, a later value of 60 or 30 must have been set during the
        // test.
        eng::Application::SetTargetFrameRate(-1);
    }
    void TearDown() override {
        eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
        eng::Screen::ResetResolution();
        eng::Application::SetTargetFrameRate(-1);
    }

    // The callback sets the hooks while the component is being added. That has to happen before
    // creation finishes, because recordLoaded already runs during it. Without an argument the
    // hooks stay empty.
    GameManager& CreateManager(GameManager::StartupHooks startup = {}) {
        return eng::GameObject::Create("GameManager").AddComponent<GameManager>([&](GameManager& gm) {
            gm.startup = std::move(startup);
        });
    }

    ManagersRig rig;
};

TEST(GameManagerResolutionTest, EachSideIsEightyPercentRoundedToNearest) {
    struct Case {
        int pixels, expected;
    };
    // 80% of 1001 is 800.8, which rounds to 801, and 80% of 3 is 2.4, which gives 2. A side of 1
    // gives 0.8 and stays at 1, so it never drops to zero.
    const Case cases[] = {{1080, 864}, {2340, 1872}, {1125, 900}, {1001, 801}, {720, 576}, {3, 2}, {1, 1}};
    for (const Case& c : cases) EXPECT_EQ(GameManager::ReducedResolution(c.pixels), c.expected) << c.pixels;
}

TEST_F(GameManagerTest, CreationLoadsAFreshRecordSavesItAndAnnouncesTheGame) {
    int inited = 0;
    // The listener has to be added first, since the event fires inside CreateManager.
    rig.hub->OnGameInited.AddListener(this, 1, [&] { ++inited; });
    rig.Run(30); // game time moves on before the manager exists
    GameManager& gm = CreateManager();

    EXPECT_TRUE(gm.gameInited);
    EXPECT_EQ(inited, 1);
    EXPECT_EQ(GameManager::Instance(), &gm);
    EXPECT_FLOAT_EQ(gm.lastClaimOnlineGiftTime, eng::Time::GetTime()) << "a new online-gift wait per start";
    // No frame has run since the manager was created, so creation itself wrote this record.
    const std::string stored = rig.RecordOnDisk();
    EXPECT_NE(stored.find("\"name\":\"Player\""), std::string::npos) << stored;
    // The same as the default gameVersion 1.0, bundleVersion 1 and buildVersion 0 joined by dots.
    EXPECT_EQ(gm.GameVersion(), "1.0.1.0");
}

TEST_F(GameManagerTest, CreationLoadsTheStoredRecord) {
    GameData saved;
    // Both values differ from a fresh record, which has money 0 and highPerformance 1, so they can
    // come only from the store. They must be saved there before the manager is created.
    saved.user.money = 500;
    saved.setting.highPerformance = 0;
    Database::SaveData(saved, eng::PreferenceStore::Shared());
    GameManager& gm = CreateManager();
    EXPECT_EQ(gm.data.user.money, 500);
    EXPECT_EQ(gm.data.setting.highPerformance, 0);
}

TEST_F(GameManagerTest, TheFirstSettingsUpdateLowersTheResolutionOnceAndEveryOneSetsTheFrameRate) {
    GameManager& gm = CreateManager();
    rig.Run(1); // the first frame announces OnUpdateSetting
    // 80% of 1080 x 2340 is 864 x 1872.
    EXPECT_EQ(eng::Screen::RenderWidth(), 864);
    EXPECT_EQ(eng::Screen::RenderHeight(), 1872);
    EXPECT_TRUE(eng::Screen::FullScreen());
    EXPECT_EQ(eng::Application::TargetFrameRate(), 60);

    // A later settings change (the screen has changed size meanwhile).
    eng::Screen::SetSize(1125, 2436);
    // The default value 1 gave 60 frames per second, and 2 gives 30. Lowering the resolution again
    // would have made the width 900, which is 80% of 1125.
    gm.data.setting.highPerformance = 2;
    rig.hub->OnUpdateSetting.Dispatch();
    EXPECT_EQ(eng::Screen::RenderWidth(), 864) << "the resolution is lowered once per run";
    EXPECT_EQ(eng::Application::TargetFrameRate(), 30);
}

TEST_F(GameManagerTest, StartupStepsRunAtTheirMomentsOnce) {
    std::vector<std::string> steps;
    rig.hub->OnGameInited.AddListener(this, 1, [&] { steps.push_back("inited"); });
    rig.hub->OnUpdateSetting.AddListener(this, 1, [&] { steps.push_back("settings"); });
    GameManager::StartupHooks hooks;
    hooks.recordLoaded = [&] {
        // The record is already on disk when this hook runs, so start-up code called here can rely
        // on it.
        steps.push_back("recordLoaded");
        EXPECT_NE(rig.RecordOnDisk().find("\"name\":\"Player\""), std::string::npos) << "after the load";
    };
    hooks.firstFrame = [&] { steps.push_back("firstFrame"); };
    CreateManager(std::move(hooks));
    // Checked before any frame runs: these two steps belong to creation.
    EXPECT_EQ(steps, (std::vector<std::string>{"recordLoaded", "inited"}));
    // Three frames run although one would do, so a step that repeated would appear twice. The
    // settings update comes before the firstFrame hook.
    rig.Run(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"recordLoaded", "inited", "settings", "firstFrame"}));
}

TEST_F(GameManagerTest, WithoutStartupStepsNothingLoads) {
    CreateManager();
    rig.Run(30);
    // Loading the gameplay scene comes from the start-up hooks. A manager without them finishes
    // its own start and loads nothing.
    EXPECT_EQ(rig.gameplayBuilds, 0);
    EXPECT_TRUE(GameManager::Instance()->gameInited);
}

TEST_F(GameManagerTest, TheGamesFirstFrameLoadsTheGameplayScene) {
    CreateManager(GameStartup::Hooks());
    // Runs frames until the scene is built, so the test doesn't depend on how many frames the load
    // takes.
    rig.RunUntil([&] { return rig.gameplayBuilds > 0; });
    EXPECT_EQ(rig.gameplayBuilds, 1);
    EXPECT_TRUE(LoadingManager::Instance()->HasSceneAction(SceneIndex::Gameplay))
        << "the start-up action is stored";
    EXPECT_TRUE(GameManager::Instance()) << "the manager survives the scene load";
}

TEST_F(GameManagerTest, MoneyChangesAreAnnouncedAndARefusedPurchaseChangesNothing) {
    GameManager& gm = CreateManager();
    std::vector<bool> announced;
    rig.hub->OnMoneyChange.AddListener(this, 1, [&](bool changed) { announced.push_back(changed); });

    gm.data.user.money = 100;
    gm.AddMoney(-50);
    EXPECT_EQ(gm.data.user.money, 50) << "no check of the sign";
    gm.AddMoney(50);
    // Spending the exact balance is allowed: 100 from 100 leaves 0. With 99 the purchase is
    // refused.
    EXPECT_TRUE(gm.SpendMoney(100));
    EXPECT_EQ(gm.data.user.money, 0);
    gm.data.user.money = 99;
    EXPECT_FALSE(gm.SpendMoney(100));
    EXPECT_EQ(gm.data.user.money, 99);
    // Four entries match the four calls, with false for the refused purchase. Writing to
    // data.user.money directly announces nothing.
    EXPECT_EQ(announced, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(rig.RecordOnDisk().find("\"money\":99"), std::string::npos) << "neither operation saves";
}

TEST_F(GameManagerTest, PauseAndFocusLossSaveTheRecordButResumingDoesNot) {
    GameManager& gm = CreateManager();
    rig.Run(1);
    // Stops the clock at a fixed time, so the stamped log-out time can equal DateTime::Now()
    // exactly.
    gametest::ScopedClock clock(gametest::UnixTime(1'700'000'000));

    gm.data.user.money = 7;
    rig.world.NotifyApplicationPause(true);
    EXPECT_NE(rig.RecordOnDisk().find("\"money\":7"), std::string::npos);
    EXPECT_EQ(gm.data.user.lastTimeLogOut, DateTime::Now()) << "the log-out time is stamped";

    // This value must stay off the disk through both resume notifications, and only the focus loss
    // below writes it.
    gm.data.user.money = 8;
    rig.world.NotifyApplicationPause(false);
    rig.world.NotifyApplicationFocus(true);
    EXPECT_NE(rig.RecordOnDisk().find("\"money\":7"), std::string::npos) << "resuming writes nothing";

    rig.world.NotifyApplicationFocus(false);
    EXPECT_NE(rig.RecordOnDisk().find("\"money\":8"), std::string::npos);
}

TEST_F(GameManagerTest, QuitSavesBeforeTheManagerGoesAway) {
    GameManager& gm = CreateManager();
    rig.Run(1);
    gm.data.user.money = 1234;
    // Starts before the quit, so a "not saved" error logged during shutdown would be caught.
    gametest::LogCapture log;
    // The record must be written while the manager still exists. Afterwards Instance() is null, so
    // gm is not used again below this call.
    rig.world.NotifyApplicationQuit();
    EXPECT_NE(rig.RecordOnDisk().find("\"money\":1234"), std::string::npos);
    EXPECT_FALSE(gametest::LogCapture::Has(log.errors, {"not saved"}))
        << "the save still reached the manager";
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST(GameManagerNetworkTest, NetworkIsAvailableWithAnyReachability) {
    struct Case {
        eng::NetworkReachability reachability;
        bool available;
    };
    const Case cases[] = {{eng::NetworkReachability::NotReachable, false},
                          {eng::NetworkReachability::ReachableViaCarrierDataNetwork, true},
                          {eng::NetworkReachability::ReachableViaLocalAreaNetwork, true}};
    for (const Case& c : cases) {
        eng::Reachability::ForceAnswer(c.reachability);
        EXPECT_EQ(GameManager::NetworkAvailable(), c.available) << static_cast<int>(c.reachability);
    }
    // The forced answer is static, so it is cleared here to keep it from reaching later tests.
    eng::Reachability::ForceAnswer(std::nullopt);
}

} // namespace
