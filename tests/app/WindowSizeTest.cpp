// The real program opening (or refusing to open) its window: `--window` keeps the size it
// was given on a display that holds it, and with no display the run stops at once with the
// message the play script gives instead of drawing into SDL's invisible offscreen fallback.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/vec2.hpp>

namespace {

std::filesystem::path Program() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "battle-sandbox";
}

struct ProgramRun {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Runs the program with `env` prefixed (an `env` command line) and `args`, from the source tree.
ProgramRun RunProgram(const std::string& env, const std::string& args) {
    const std::string command = "cd '" + std::string(BS_TEST_DIR) + "/..' && " + env + " timeout 60 '" +
                                Program().string() + "' " + args + " 2>&1";
    ProgramRun run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return run;
}

// Width and height from a PNG's header chunk; 0 x 0 when the file is no PNG.
glm::ivec2 PngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P') return {0, 0};
    auto word = [&](int at) {
        return static_cast<int>(header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 |
                                header[at + 3]);
    };
    return {word(16), word(20)};
}

class WindowSizeTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Program()))
            GTEST_SKIP() << "battle-sandbox is not built next to the tests";
        _dir = std::filesystem::temp_directory_path() / ("bs-window-size-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    std::filesystem::path _dir;
};

TEST_F(WindowSizeTest, WithoutADisplayTheRunStopsAtOnceAndSaysHowToRun) {
    const ProgramRun run = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                      "--data-dir '" + _dir.string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no display to open the game's window on"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("xvfb-run"), std::string::npos) << run.output;
}

TEST_F(WindowSizeTest, TheAskedSizeIsKeptOnADisplayThatHoldsIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::filesystem::path shot = _dir / "shot.png";
    const ProgramRun run = RunProgram("", "--window 360x640 --frames 2 --screenshot '" + shot.string() +
                                              "' --data-dir '" + _dir.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(PngSize(shot), glm::ivec2(360, 640));
    EXPECT_EQ(run.output.find("does not fit the display"), std::string::npos) << run.output;
}

TEST_F(WindowSizeTest, ASizeTooLargeForTheDisplayIsScaledDownKeepingItsShapeAndSaysSo) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::filesystem::path shot = _dir / "shot.png";
    const ProgramRun run = RunProgram("", "--window 8000x16000 --frames 2 --screenshot '" + shot.string() +
                                              "' --data-dir '" + _dir.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("does not fit the display"), std::string::npos) << run.output;
    const glm::ivec2 size = PngSize(shot);
    ASSERT_GT(size.x, 0);
    EXPECT_LT(size.y, 16000);
    EXPECT_NEAR(static_cast<double>(size.y) / size.x, 2.0, 0.01);
}

} // namespace
