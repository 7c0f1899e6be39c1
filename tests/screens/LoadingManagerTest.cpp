// The scene loader: start and finish announcements around a real asynchronous load, the
// loading bar, the real-time waits, and the per-scene actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/ManagersTestSupport.h"
#include "screens/LoadingManager.h"

using gametest::ManagersRig;

namespace {

// Drives LoadingManager through real loads on a ManagersRig and records what happens in one shared
// list, events. The hub's listeners write "start" and "finish" there and the gameplay builder
// writes "built", so a test can compare the whole order at once. A test calls LoadScene, runs
// frames until a new "finish" appears, then reads the list, the bar or the counters.
class LoadingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::GameObject& object = eng::GameObject::Create("LoadingManager");
        view = &object.AddComponent<UILoading>();
        // The view has to exist before this line, because the callback hands it to the loader as
        // its loadingUi.
        loader = &object.AddComponent<LoadingManager>([&](LoadingManager& l) { l.loadingUi = view; });
        rig.hub->OnStartLoadScene.AddListener(this, 1, [this] { events.push_back("start"); });
        // The bar is sampled inside the announcement, so the tests see its value at that moment
        // and not after later frames.
        rig.hub->OnFinishLoadScene.AddListener(this, 1, [this] {
            events.push_back("finish");
            barAtFinish = view->progressBar.value;
        });
        rig.gameplayBuilder = [this](eng::Scene&) {
            events.push_back("built");
            eng::GameObject::Create("Battlefield");
        };
    }
    // The time scale is global, and the bar test ends with it at 0; without the reset the next
    // test would start frozen.
    void TearDown() override { eng::Time::SetTimeScale(1); }

    // Runs frames until the load announced its end; returns the frames run.
    int FinishLoad(double seconds = ManagersRig::frame) {
        // The count is taken on entry, so the wait is for one more finish than is already
        // recorded. Call this after LoadScene and before running frames: a load that has already
        // finished would not be seen.
        const size_t finishes = Count("finish");
        return rig.RunUntil([&] { return Count("finish") > finishes; }, 2000, seconds);
    }
    size_t Count(const std::string& event) const {
        return static_cast<size_t>(std::count(events.begin(), events.end(), event));
    }

    ManagersRig rig;
    UILoading* view = nullptr;
    LoadingManager* loader = nullptr;
    std::vector<std::string> events;
    // Starts outside the bar's range, so a finish that was never announced cannot pass for an
    // empty or a full bar.
    float barAtFinish = -1;
};

TEST_F(LoadingManagerTest, StartIsAnnouncedAtOnceAndFinishAfterTheNewSceneIsBuilt) {
    loader->LoadScene(SceneIndex::Gameplay, nullptr, false);
    EXPECT_EQ(events, (std::vector<std::string>{"start"})) << "announced before LoadScene returns";
    EXPECT_EQ(rig.gameplayBuilds, 0) << "the load itself starts later";
    FinishLoad();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "built", "finish"}));
    EXPECT_EQ(eng::SceneManager::GetActiveScene().BuildIndex(), 2);
    EXPECT_TRUE(LoadingManager::Instance()) << "the loader survives its own load";
}

TEST_F(LoadingManagerTest, TheBarStaysEmptyDuringTheLoadAndFillsInTheLastHalfSecond) {
    // The same whatever the frame rate, and also at time scale 0 (a restart after a battle).
    struct Case {
        double frameSeconds;
        float timeScale;
    };
    for (const Case c : {Case{1.0 / 60, 1}, Case{1.0 / 20, 1}, Case{1.0 / 60, 0}}) {
        eng::Time::SetTimeScale(c.timeScale);
        // The previous case left the bar full, and the check below expects exactly 0 from the
        // first frame.
        view->progressBar.value = 0;
        loader->LoadScene(SceneIndex::Gameplay, nullptr, false);
        // Read after LoadScene, which builds nothing before it returns. While the counter still
        // equals this value, the new scene has not been built.
        const int builds = rig.gameplayBuilds;
        double filling = 0; // real time during which the bar was not empty
        for (int frames = 0; Count("finish") == 0; ++frames) {
            ASSERT_LT(frames, 2000) << "the load never finished";
            rig.world.Frame(c.frameSeconds);
            if (rig.gameplayBuilds == builds) {
                EXPECT_EQ(view->progressBar.value, 0.0f) << "still loading";
            }
            // Whole frames are counted, hence the tolerance of one frame below. At 1/20 s the half
            // second is 10 frames, and 9 to 11 pass.
            if (view->progressBar.value > 0) filling += c.frameSeconds;
        }
        // At 1/20 s one frame is a tenth of the filling, so a bar that stopped one step short, at
        // 0.9, would fail.
        EXPECT_NEAR(barAtFinish, 1.0f, 0.05f) << "frame " << c.frameSeconds << " scale " << c.timeScale;
        EXPECT_NEAR(filling, 0.5, c.frameSeconds + 1e-6)
            << "frame " << c.frameSeconds << " scale " << c.timeScale;
        // The loop above ends on the first "finish" in the list, so an old entry would end the
        // next case before it ran a frame.
        events.clear();
    }
}

TEST_F(LoadingManagerTest, TheStoredActionRunsAfterEveryLoadUntilReplaced) {
    std::vector<std::string> ran;
    loader->LoadScene(
        SceneIndex::Gameplay, [&] { ran.push_back("start-up"); }, false);
    FinishLoad();
    EXPECT_EQ(ran, (std::vector<std::string>{"start-up"}));

    loader->LoadScene(SceneIndex::Gameplay, nullptr, false); // no action given: the stored one stays
    FinishLoad();
    EXPECT_EQ(ran, (std::vector<std::string>{"start-up", "start-up"}));

    loader->LoadScene(
        SceneIndex::Gameplay, [&] { ran.push_back("restart"); }, false); // a restart replaces it
    FinishLoad();
    loader->LoadScene(SceneIndex::Gameplay, nullptr, false);
    FinishLoad();
    EXPECT_EQ(ran, (std::vector<std::string>{"start-up", "start-up", "restart", "restart"}));

    // The last argument decides what a null action means: with false the stored action is kept,
    // with true the null replaces it. The entry still exists afterwards, so HasSceneAction is true
    // although nothing runs and ran stays at 4.
    loader->LoadScene(SceneIndex::Gameplay, nullptr, true); // an empty action is stored and skipped
    FinishLoad();
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_TRUE(loader->HasSceneAction(SceneIndex::Gameplay));
    EXPECT_EQ(Count("finish"), 5u) << "every load is announced finished";
}

TEST_F(LoadingManagerTest, AnActionRunsAfterTheFinishAnnouncementOnTheNewScene) {
    std::vector<std::string> order;
    loader->LoadScene(
        SceneIndex::Splash,
        [&] {
            // Copies the list while the action runs, which proves that "finish" was already there.
            // "built" is missing because only the gameplay scene's builder writes it.
            order = events;
            order.push_back(eng::SceneManager::GetActiveScene().GetName());
        },
        false);
    FinishLoad();
    EXPECT_EQ(order, (std::vector<std::string>{"start", "finish", "Splash"}));
}

TEST_F(LoadingManagerTest, TwoLoadsAtOnceRunIndependently) {
    int actions = 0;
    loader->LoadScene(
        SceneIndex::Gameplay, [&] { ++actions; }, false);
    // This load brings no action of its own, but the one stored by the first call belongs to the
    // scene, so it runs for both loads and the count reaches 2.
    loader->LoadScene(SceneIndex::Gameplay, nullptr, false);
    rig.RunUntil([&] { return Count("finish") == 2; });
    EXPECT_EQ(Count("start"), 2u);
    EXPECT_EQ(Count("finish"), 2u);
    EXPECT_EQ(actions, 2);
}

} // namespace
