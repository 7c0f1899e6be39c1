// `battle-sandbox sim --runs K` through the real program (built next to the tests): the
// summary of many battles carries the same ground figures as a single battle's report, so a
// soak of restarts can tell when a body sank into the ground.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// The standard output of the program with `args`, run from the source tree.
std::string RunProgram(const std::filesystem::path& program, const std::string& args) {
    const std::string command =
        "cd '" + std::string(BS_TEST_DIR) + "/..' && '" + program.string() + "' " + args + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
        pclose(pipe);
    }
    return out;
}

TEST(SimRuns, SummaryReportsTheGroundFiguresOfAllBattles) {
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "battle-sandbox";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "battle-sandbox is not built next to the tests";
    const std::string teams =
        "sim --blue melee=2,ranged=1 --red melee=1,ranged=2 --seed 40 --runs 3 --jobs 3 --max-seconds 40";

    const auto summary = nlohmann::json::parse(RunProgram(program, teams + " --json"), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << summary.dump();
    EXPECT_EQ(summary.value("runs", 0), 3);
    ASSERT_TRUE(summary.contains("lowestClearance") && summary["lowestClearance"].is_number())
        << summary.dump();
    ASSERT_TRUE(summary.contains("fellThrough") && summary["fellThrough"].is_number_integer())
        << summary.dump();
    // Units stand on the ground: the lowest point is near it.
    const double lowest = summary["lowestClearance"].get<double>();
    EXPECT_GT(lowest, -0.5);
    EXPECT_LT(lowest, 0.5);
    EXPECT_EQ(summary["fellThrough"].get<int>(), 0);

    const std::string text = RunProgram(program, teams);
    EXPECT_NE(text.find("ground: lowest clearance "), std::string::npos) << text;
    EXPECT_NE(text.find(", fell through 0"), std::string::npos) << text;
}

} // namespace
