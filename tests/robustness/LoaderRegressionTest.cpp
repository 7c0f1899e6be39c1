// Inputs found by fuzzing the loaders (fuzz/), kept as regressions.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "game/ConfigLoader.h"
#include "game/Database.h"

namespace {

// Only read from: the tests that break a file do so in a temporary copy.
const std::filesystem::path kShippedConfig = std::filesystem::path(BS_TEST_DIR) / ".." / "assets" / "config";

struct OverflowCase {
    const char* file;
    const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the file name for a
// failing case instead of the struct's raw bytes.
void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.file; }

// A number beyond double range is valid JSON syntax, but the parser raises out_of_range
// instead of parse_error for it; start-up used to die on the uncaught exception.
class ConfigNumberOverflowTest : public testing::TestWithParam<OverflowCase> {
protected:
    // The process id keeps test processes running at the same time apart. Clearing the directory
    // first matters because the copy throws on a file that already exists, such as one left by a
    // killed run.
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("bs-overflow-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(kShippedConfig, _dir, std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path _dir;
};

TEST_P(ConfigNumberOverflowTest, IsReportedAgainstItsFileInsteadOfEndingTheProgram) {
    const OverflowCase& c = GetParam();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadAll reads it.
    std::ofstream(_dir / c.file, std::ios::trunc) << c.text;

    ConfigResult<ConfigAssets> loaded;
    ASSERT_NO_THROW(loaded = ConfigLoader::LoadAll(_dir));
    // The other files are still the shipped ones, so a second error would mean the failure spread
    // beyond the broken file.
    ASSERT_EQ(loaded.issues.errors.size(), 1u) << loaded.issues.Report();
    const std::string& error = loaded.issues.errors[0];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(error.rfind(std::string(c.file) + ": not valid JSON", 0), 0u) << error;
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
}

// The largest double is about 1.8e308, so even -1e309 overflows.
INSTANTIATE_TEST_SUITE_P(
    EveryConfigFile, ConfigNumberOverflowTest,
    testing::Values(OverflowCase{"units.json", R"({"unitConfigs": [{"maxHealth": 8e5000}]})"},
                    OverflowCase{"extra_features.json", R"({"onlineRewardInterval": 1e500})"},
                    OverflowCase{"names.json", R"({"names": ["Ann", -1e309]})"},
                    OverflowCase{"sound.json", R"({"volumeBgm": 1E+999})"},
                    OverflowCase{"ui.json", R"({"panelInstances": [1e400]})"},
                    OverflowCase{"game.json", R"({"maxOfflineRemindMinute": 1e500})"},
                    OverflowCase{"game_setting.json", R"({"bundleVersion": 1e500})"}),
    [](const testing::TestParamInfo<OverflowCase>& info) {
        std::string name = info.param.file;
        // Test names allow only letters, digits and underscores: "units.json" becomes
        // "units_json".
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(NumberOverflow, NamesListCheckReportsIt) {
    ConfigIssues issues;
    ASSERT_NO_THROW(issues = ConfigLoader::CheckNamesList(R"({"names": [1e500]})", "names.json"));
    ASSERT_EQ(issues.errors.size(), 1u);
    EXPECT_NE(issues.errors[0].find("names.json: not valid JSON"), std::string::npos) << issues.errors[0];
}

// Stored records are parsed by Database, not ConfigLoader, so the overflow needs its own check
// here.
TEST(NumberOverflow, StoredPlayerRecordIsUnreadableNotFatal) {
    Database::ParseResult parsed;
    ASSERT_NO_THROW(parsed = Database::FromJson(R"({"user": {"money": 1e500}})"));
    EXPECT_FALSE(parsed.data);
    EXPECT_FALSE(parsed.error.empty());
}

} // namespace
