/*
 * Runs the application loop headless and checks how many frames it gives, on what clock, in which
 * order the callbacks arrive and what the statics report afterwards. RecordingClient is the probe:
 * the loop, or an AppLifecycle directly, calls it, and the tests compare its list of calls.
 * Without a client, Run drives the World that the test has built beforehand. The time scale and
 * the frame rate cap are set through static calls, so the tests that change them put them back at
 * their end.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppLifecycle.h"
#include "engine/app/FrameClient.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace eng {
namespace {

// Records every call of the loop, in order.
class RecordingClient : public FrameClient {
public:
    void Frame(double dt) override {
        deltas.push_back(dt);
        calls.push_back("frame");
        // The delta is stored before this comparison, so quitInFrame counts from 1: a value of 3
        // quits inside the third frame. The default 0 never matches, since the list holds at least
        // one entry here.
        if (quitInFrame == static_cast<int>(deltas.size())) Application::Quit();
    }
    void ApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
    void ApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void ApplicationQuit() override { calls.push_back("quit"); }

    int quitInFrame = 0;
    std::vector<double> deltas;
    std::vector<std::string> calls;
};

AppOptions Headless(int frames) {
    AppOptions options;
    options.headless = true;
    options.frames = frames;
    return options;
}

TEST(ApplicationTest, HeadlessRunsTheFrameLimitOnAFixedClockThenQuitsOnce) {
    RecordingClient client;
    EXPECT_EQ(Application::Run(Headless(5), client), 0);

    EXPECT_EQ(client.calls, (std::vector<std::string>{"frame", "frame", "frame", "frame", "frame", "quit"}));
    for (double dt : client.deltas) EXPECT_DOUBLE_EQ(dt, 1.0 / 60.0);
    EXPECT_EQ(Application::FrameCount(), 5);
    EXPECT_TRUE(Application::IsHeadless());
    EXPECT_EQ(Screen::Width(), Screen::headlessWidth);
    EXPECT_EQ(Screen::Height(), Screen::headlessHeight);
}

TEST(ApplicationTest, QuitEndsTheLoopAfterTheCurrentFrame) {
    RecordingClient client;
    client.quitInFrame = 3;
    // Zero frames sets no limit, so this run ends only because the client quits in its third
    // frame.
    EXPECT_EQ(Application::Run(Headless(0), client), 0);
    EXPECT_EQ(client.calls, (std::vector<std::string>{"frame", "frame", "frame", "quit"}));

    // A quit asked for during the previous run does not cut the next one short.
    RecordingClient next;
    EXPECT_EQ(Application::Run(Headless(2), next), 0);
    EXPECT_EQ(next.deltas.size(), 2u);
}

TEST(ApplicationTest, RunDrivesTheCurrentWorld) {
    World world;
    EXPECT_EQ(Application::Run(Headless(120)), 0);
    EXPECT_EQ(Time::FrameCount(), 120);
    // 120 frames of 1/60 s make 2 s; the tolerance leaves room for floating-point rounding.
    EXPECT_NEAR(Time::UnscaledTimeAsDouble(), 2.0, 1e-9);
    EXPECT_TRUE(world.IsQuitting());
}

TEST(ApplicationTest, TheRunReportSaysFramesTimesAndTheSceneItEndedIn) {
    World world;
    SceneManager::RegisterScene(3, "Arena", [](Scene&) {});
    SceneManager::LoadScene(3);
    // The scale slows game time only: 120 frames are 2.00 s unscaled, and half of that, 1.00 s, in
    // the game.
    Time::SetTimeScale(0.5f);
    EXPECT_EQ(Application::Run(Headless(120)), 0);
    EXPECT_EQ(Application::RunReport(),
              "120 frames, 1.00 s of game time (2.00 s unscaled), ended in scene 3 'Arena'");
    Time::SetTimeScale(1);
}

TEST(ApplicationTest, TargetFrameRateBelowOneMeansNoCap) {
    const int previous = Application::TargetFrameRate();
    // 0 and -5 both read back as -1, so a reader of the cap meets one value for "no cap".
    for (auto [set, expected] :
         std::vector<std::pair<int, int>>{{60, 60}, {30, 30}, {-1, -1}, {0, -1}, {-5, -1}}) {
        Application::SetTargetFrameRate(set);
        EXPECT_EQ(Application::TargetFrameRate(), expected) << set;
    }
    Application::SetTargetFrameRate(previous);
}

TEST(AppLifecycleTest, RepeatedSignalsNotifyOncePerChange) {
    RecordingClient client;
    AppLifecycle lifecycle(client);
    // Starts focused and running, so these repeat the initial state.
    lifecycle.SetFocused(true);
    lifecycle.SetPaused(false);
    lifecycle.SetFocused(false);
    lifecycle.SetFocused(false);
    lifecycle.SetPaused(true);
    lifecycle.SetPaused(true);
    lifecycle.SetPaused(false);
    lifecycle.SetFocused(true);
    // Focus and pause are tracked apart: pausing while unfocused adds no second blur, and resuming
    // does not bring the focus back.
    EXPECT_EQ(client.calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(lifecycle.Focused());
    EXPECT_FALSE(lifecycle.Paused());
}

} // namespace
} // namespace eng
