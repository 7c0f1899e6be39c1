// The loop's per-frame report (Application::SetFrameObserver) and switching the windowed
// clock while running (Application::SetFixedClock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/FrameClient.h"
#include "engine/app/Window.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"

namespace eng {
namespace {

// Notes each frame's delta and how many frames the loop had reported before it.
class NotingClient : public FrameClient {
public:
    void Frame(double dt) override {
        // The order matters: the delta is stored first, so the frame number compared below counts
        // from 1. Switching the clock in frame 3 comes after that frame's delta was handed over,
        // so frame 4 is the first that has to show the fixed value.
        deltas.push_back(dt);
        reportsBeforeFrame.push_back(*reports);
        if (fixFromFrame == static_cast<int>(deltas.size())) Application::SetFixedClock(true);
    }
    void ApplicationFocus(bool) override {}
    void ApplicationPause(bool) override {}
    void ApplicationQuit() override {}

    // Read in each frame without a null check, so it must point to a live counter before Run is
    // called.
    int* reports = nullptr;
    int fixFromFrame = 0;
    std::vector<double> deltas;
    std::vector<int> reportsBeforeFrame;
};

class FrameObserverTest : public testing::Test {
protected:
    // The observers here capture local variables of a test by reference, while Application keeps
    // the observer beyond the run. Clearing it stops a later run from calling into variables that
    // no longer exist.
    void TearDown() override { Application::SetFrameObserver({}); }
};

// Keeps what the renderer reported for the previous frame, read while its context exists.
class StatsProbe : public Component {
public:
    // Must be set before the first LateUpdate that finds a renderer, since it is written through
    // unchecked.
    RenderStats* out = nullptr;
    // Overwrites the same target each frame, so after the run it holds what the last LateUpdate
    // saw. Nothing is written when there is no current renderer.
    void LateUpdate() override {
        if (const Renderer* r = Renderer::Current()) *out = r->Stats();
    }
};

TEST_F(FrameObserverTest, HeadlessFramesAreReportedOnceEachAfterTheFrameAndDrawNothing) {
    int reports = 0;
    std::vector<FrameTiming> seen;
    Application::SetFrameObserver([&](const FrameTiming& t) {
        ++reports;
        seen.push_back(t);
    });
    NotingClient client;
    client.reports = &reports;
    AppOptions options;
    options.headless = true;
    options.frames = 4;
    ASSERT_EQ(Application::Run(options, client), 0);

    EXPECT_EQ(reports, 4);
    // The first frame sees 0 reports and the fourth sees 3, which shows that a report comes after
    // its own frame and before the next.
    EXPECT_EQ(client.reportsBeforeFrame, (std::vector<int>{0, 1, 2, 3}));
    for (const FrameTiming& t : seen) {
        EXPECT_GE(t.wallSeconds, 0.0);
        EXPECT_GE(t.processCpuSeconds, 0.0);
        EXPECT_EQ(t.drawCalls + t.uiDrawCalls, 0);
        EXPECT_EQ(t.triangles + t.shadowTriangles + t.uiTriangles, 0);
        EXPECT_EQ(t.glSeconds, 0.0);
    }

    // Cleared, the next run reports nothing.
    Application::SetFrameObserver({});
    NotingClient quiet;
    quiet.reports = &reports;
    ASSERT_EQ(Application::Run(options, quiet), 0);
    // The second client also runs 4 frames, so a surviving observer would have raised the count to
    // 8.
    EXPECT_EQ(reports, 4);
}

TEST_F(FrameObserverTest, AWindowedWorldFrameReportsTheRenderersAndTheInterfacesDraws) {
    BS_NEED_WINDOW();
    World world;
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag(Camera::mainCameraTag);
    camera.GetTransform().SetPosition({0, 4, -8});
    camera.GetTransform().LookAt({0, 0, 0});
    camera.AddComponent<Camera>();
    GameObject::Create("Sun").AddComponent<Light>();
    GameObject::Create("Box").AddComponent<MeshRenderer>([](MeshRenderer& r) {
        r.mesh = MeshBuilder::Box(glm::vec3(2.0f));
        r.material = Material::DefaultLit();
    });
    Canvas& canvas = UiBuilder::CreateCanvas("Canvas");
    UiBuilder::CreateImage("Panel", canvas.GetTransform(), {0, 0}, {300, 200}, {1, 1, 1, 1});
    RenderStats stats;
    GameObject::Create("Probe").AddComponent<StatsProbe>([&](StatsProbe& p) { p.out = &stats; });

    AppOptions options;
    options.frames = 3;
    ASSERT_EQ(Application::Run(options), 0);

    // The scene is the same every frame, so the last frame drew what the one before did.
    const FrameTiming& last = Application::LastFrameTiming();
    EXPECT_GT(stats.drawCalls, 0);
    EXPECT_EQ(last.drawCalls, stats.drawCalls);
    EXPECT_GE(last.triangles, 12) << "the box's faces";
    EXPECT_EQ(last.triangles, stats.triangles);
    EXPECT_EQ(last.shadowTriangles, stats.shadowTriangles);
    EXPECT_GE(last.uiDrawCalls, 1);
    EXPECT_GE(last.uiTriangles, 2) << "the panel's quad";
}

TEST_F(FrameObserverTest, TheWindowedClockTurnsFixedMidRunAndTheNextRunStartsFromItsOptions) {
    BS_NEED_WINDOW();
    int reports = 0;
    Application::SetFrameObserver([&](const FrameTiming&) { ++reports; });
    NotingClient client;
    client.reports = &reports;
    client.fixFromFrame = 3;
    AppOptions options;
    options.frames = 8;
    ASSERT_EQ(Application::Run(options, client), 0);
    EXPECT_EQ(reports, 8);
    ASSERT_EQ(client.deltas.size(), 8u);
    for (size_t i = 3; i < client.deltas.size(); ++i)
        EXPECT_EQ(client.deltas[i], Application::headlessDeltaSeconds) << "frame " << i + 1;

    // The switch belonged to that run: the next one starts on the clock its options ask for.
    // Its first frame always counts one nominal frame, so its second one tells.
    NotingClient next;
    next.reports = &reports;
    options.frames = 2;
    ASSERT_EQ(Application::Run(options, next), 0);
    ASSERT_EQ(next.deltas.size(), 2u);
    EXPECT_NE(next.deltas[1], Application::headlessDeltaSeconds);
}

} // namespace
} // namespace eng
