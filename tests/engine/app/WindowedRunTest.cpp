// Opens the real window (under X11, Xvfb or SDL's offscreen driver), runs frames and reads
// back what was drawn. Skipped when no video driver can start here.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/FrameClient.h"
#include "engine/app/Screenshot.h"
#include "engine/app/Window.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/Screen.h"

namespace eng {
namespace {

struct Rgb {
    int r, g, b;
};

// The placeholder sky, rgb(0.53, 0.74, 0.93) in 8 bits.
constexpr Rgb kSky{135, 189, 237};

// Compares three channels of one pixel, with a tolerance of 2 steps out of 255 for rounding on the
// way through the driver and the picture file. The first sky channel, for example, is 0.53 * 255 =
// 135.15, stored as 135.
void ExpectColour(const unsigned char* pixel, Rgb expected, const char* where) {
    EXPECT_NEAR(pixel[0], expected.r, 2) << where;
    EXPECT_NEAR(pixel[1], expected.g, 2) << where;
    EXPECT_NEAR(pixel[2], expected.b, 2) << where;
}

class CountingClient : public FrameClient {
public:
    void Frame(double dt) override {
        ++frames;
        if (dt <= 0.0) nonPositiveDeltas++;
        if (paintTopRed) {
            // Only the top quarter, so a picture stored upside down shows red at the bottom.
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, Screen::Height() * 3 / 4, Screen::Width(),
                      Screen::Height() - Screen::Height() * 3 / 4);
            glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
    }
    void ApplicationFocus(bool) override { ++focusChanges; }
    void ApplicationPause(bool) override { ++pauseChanges; }
    void ApplicationQuit() override { ++quits; }

    bool paintTopRed = false;
    int frames = 0;
    int nonPositiveDeltas = 0;
    int quits = 0;
    int focusChanges = 0;
    int pauseChanges = 0;
};

class WindowedRunTest : public testing::Test {
protected:
    void SetUp() override {
        BS_NEED_WINDOW();
        // Unique per process: other build trees may run the same test at the same time.
        _dir = std::filesystem::temp_directory_path() /
               ("bs-window-test-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        if (!_dir.empty()) std::filesystem::remove_all(_dir);
    }

    // A decoded picture with three bytes per pixel, top row first. When loading fails the data
    // pointer is null, so a test must check it before calling At.
    struct Png {
        int width = 0, height = 0;
        // The pixels are allocated by stb_image and have to be released by its own function, not
        // by delete.
        std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
        const unsigned char* At(int x, int y) const {
            // Widening y first does the whole sum in size_t. In a picture 720 wide, the pixel
            // (360, 640) starts at byte (640 * 720 + 360) * 3 = 1383480.
            return data.get() + (static_cast<size_t>(y) * width + x) * 3;
        }
    };
    static Png Load(const std::filesystem::path& path) {
        Png png;
        int channels = 0;
        // The last argument asks for three channels whatever the file contains, which is what At
        // relies on.
        png.data.reset(stbi_load(path.c_str(), &png.width, &png.height, &channels, 3));
        return png;
    }

    std::filesystem::path _dir;
};

TEST_F(WindowedRunTest, ThreeFramesThenAScreenshotOfTheSky) {
    CountingClient client;
    AppOptions options;
    options.screenshotPath = _dir / "shot.png";
    options.frames = AppOptions::screenshotDefaultFrames;

    ASSERT_EQ(Application::Run(options, client), 0);
    EXPECT_EQ(client.frames, 3);
    EXPECT_EQ(client.nonPositiveDeltas, 0);
    EXPECT_EQ(client.quits, 1);
    // The headless flag is static and an earlier test may have set it, so a windowed run has to
    // reset it.
    EXPECT_FALSE(Application::IsHeadless());

    Png png = Load(options.screenshotPath);
    ASSERT_TRUE(png.data) << "no readable PNG at " << options.screenshotPath;
    // The picture is measured against the actual screen size, since the window may have been
    // shrunk to fit the display.
    EXPECT_EQ(png.width, Screen::Width());
    EXPECT_EQ(png.height, Screen::Height());
    // The window keeps the portrait phone shape.
    EXPECT_NEAR(static_cast<double>(png.width) / png.height, 720.0 / 1280.0, 0.01);
    ExpectColour(png.At(png.width / 2, png.height / 2), kSky, "middle");
}

TEST_F(WindowedRunTest, AScriptedRunIgnoresTheWindowLosingFocusAPlayersRunHearsIt) {
    // As when another window on the same display takes the focus, and the window is
    // minimised and restored (a paused run draws no frames until it is restored).
    class FocusThief : public CountingClient {
    public:
        void Frame(double dt) override {
            CountingClient::Frame(dt);
            if (frames != 1) return;
            for (const Uint8 change :
                 {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.event = change;
                SDL_PushEvent(&event);
            }
        }
    };
    for (const bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "scripted" : "a player's run");
        FocusThief client;
        AppOptions options;
        options.frames = 4;
        options.scriptedInput = scripted;
        ASSERT_EQ(Application::Run(options, client), 0);
        // The display's own focus events come on top of the posted ones in a player's run.
        if (scripted) {
            EXPECT_EQ(client.focusChanges, 0);
            EXPECT_EQ(client.pauseChanges, 0);
        } else {
            EXPECT_GE(client.focusChanges, 1);
            EXPECT_GE(client.pauseChanges, 2);
        }
    }
}

TEST_F(WindowedRunTest, ScreenshotIsStoredTopRowFirst) {
    CountingClient client;
    client.paintTopRed = true;
    AppOptions options;
    options.screenshotPath = _dir / "flipped.png";
    options.frames = 1;

    ASSERT_EQ(Application::Run(options, client), 0);
    Png png = Load(options.screenshotPath);
    ASSERT_TRUE(png.data);
    // One eighth of the height is the middle of the red quarter, and seven eighths is well inside
    // the sky, so neither sample lies near the edge between them.
    ExpectColour(png.At(png.width / 2, png.height / 8), {255, 0, 0}, "top");
    ExpectColour(png.At(png.width / 2, png.height * 7 / 8), kSky, "bottom");
}

TEST_F(WindowedRunTest, UnwritableScreenshotPathFailsTheRunAndNamesThePath) {
    std::vector<std::string> errors;
    // Only errors are collected, so other messages logged during the run do not affect the count
    // below. The sink refers to a local vector and must be replaced before that vector goes away.
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    CountingClient client;
    AppOptions options;
    // The parent folder does not exist, and saving is expected to fail instead of creating it.
    options.screenshotPath = _dir / "missing-folder" / "shot.png";
    options.frames = 2;

    EXPECT_EQ(Application::Run(options, client), static_cast<int>(ExitCode::Failure));
    Log::SetSink(previous);

    // The client is still told to quit, once, although the run ends in failure.
    EXPECT_EQ(client.quits, 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(options.screenshotPath.string()), std::string::npos) << errors[0];
}

TEST(ScreenshotTest, WritePngRefusesAnEmptyImageAndNamesThePath) {
    std::vector<std::string> errors;
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) { errors.emplace_back(text); });
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bs-never-written.png";
    // A default image has no pixels. The refusal must come before a file is created, and it is
    // logged as a single line.
    EXPECT_FALSE(WritePng(path, RgbaImage{}));
    Log::SetSink(previous);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos);
}

TEST(WindowTest, FitToDisplayKeepsThePhoneShapeAndNeverGrows) {
    struct Case {
        glm::ivec2 available;
        glm::ivec2 expected;
    };
    const std::vector<Case> cases = {
        {{2560, 1600}, {720, 1280}}, // 90 % of 1600 is 1440: fits as designed
        {{1280, 1024}, {518, 922}},  // Xvfb's default screen: height-bound
        {{1920, 1080}, {547, 972}},
        {{600, 2000}, {540, 960}}, // width-bound
        {{0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        glm::ivec2 size = Window::FitToDisplay({Window::designWidth, Window::designHeight}, c.available);
        EXPECT_EQ(size, c.expected) << c.available.x << "x" << c.available.y;
    }
    // A size asked for on the command line may fill the whole display.
    EXPECT_EQ(Window::FitToDisplay({1080, 1920}, {1200, 2000}, 1.0), glm::ivec2(1080, 1920));
    EXPECT_EQ(Window::FitToDisplay({1080, 1920}, {1920, 1080}, 1.0), glm::ivec2(608, 1080));
    EXPECT_EQ(Window::FitToDisplay({1080, 1920}, {1080, 1920}, 1.0), glm::ivec2(1080, 1920));
}

// Multisampling as asked: off gives a plain framebuffer, 4x what the driver has (never a
// failed window; the software driver of the test display has 4x), and on a software
// renderer 4x only when asked for even there.
TEST(WindowTest, MultisamplingIsAskedForAndOffWhenTurnedOff) {
    { BS_NEED_WINDOW(); }
    struct Case {
        int asked;
        bool onSoftware;
    };
    for (const Case c : {Case{0, false}, Case{4, false}, Case{4, true}}) {
        SCOPED_TRACE(testing::Message() << c.asked << (c.onSoftware ? " even on software" : ""));
        Window window;
        std::string error;
        ASSERT_TRUE(window.Open(error, {64, 96}, c.asked, c.onSoftware)) << error;
        const bool software =
            Window::IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        if (c.asked == 0 || (software && !c.onSoftware)) {
            EXPECT_EQ(window.Samples(), 0);
        } else {
            EXPECT_TRUE(window.Samples() == 0 || window.Samples() >= 2) << window.Samples();
            GLint samples = 0;
            glGetIntegerv(GL_SAMPLES, &samples);
            EXPECT_EQ(samples, window.Samples()) << "what the context itself reports";
        }
    }
}

TEST(WindowTest, SoftwareRenderersAreToldFromGpus) {
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                                 "Mesa X11 swrast", "Google SwiftShader", "GDI Generic"})
        EXPECT_TRUE(Window::IsSoftwareRenderer(software)) << software;
    for (const char* gpu :
         {"Mali-G78", "Adreno (TM) 650", "PowerVR Rogue GE8320", "AMD Radeon RX 6600 (radeonsi)",
          "NVIDIA GeForce RTX 3060/PCIe/SSE2", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""})
        EXPECT_FALSE(Window::IsSoftwareRenderer(gpu)) << gpu;
}

} // namespace
} // namespace eng
