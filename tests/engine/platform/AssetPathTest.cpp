/*
 * Checks which folder is used for assets: the source tree's by default, the one in BS_ASSETS_DIR
 * if set, or an explicit override. Each test starts with the variable unset, the override cleared
 * and a temporary folder of its own. Tests that change the variable clear the override afterwards,
 * so that the next query sees the change.
 */
#include "engine/platform/AssetPath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace eng {
namespace {

class AssetPathTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied into a string before unsetenv, because the pointer from getenv need not survive a
        // change to the environment.
        if (const char* env = std::getenv("BS_ASSETS_DIR")) _previousEnv = env;
        ::unsetenv("BS_ASSETS_DIR");
        // Process id and test name keep tests that run in parallel out of each other's folder.
        _dir = std::filesystem::temp_directory_path() /
               ("bs-assets-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir / "config");
        AssetPath::SetOverride({});
    }
    void TearDown() override {
        if (_previousEnv)
            ::setenv("BS_ASSETS_DIR", _previousEnv->c_str(), 1);
        else
            ::unsetenv("BS_ASSETS_DIR");
        AssetPath::SetOverride({});
        std::filesystem::remove_all(_dir);
    }

    std::filesystem::path _dir;
    // Empty means the variable was not set, which TearDown restores differently from an empty
    // value.
    std::optional<std::string> _previousEnv;
};

TEST_F(AssetPathTest, WithoutAnyChoiceTheSourceTreesAssetsAreFound) {
    const AssetPathResult& root = AssetPath::Root();
    ASSERT_TRUE(root.Ok()) << root.error;
    EXPECT_TRUE(std::filesystem::equivalent(root.path, std::filesystem::path(BS_TEST_DIR) / ".." / "assets"));
    EXPECT_TRUE(std::filesystem::exists(AssetPath::ConfigDir() / "units.json"));
}

TEST_F(AssetPathTest, TheEnvironmentWinsAndAMissingFolderThereIsAnError) {
    ::setenv("BS_ASSETS_DIR", _dir.c_str(), 1);
    AssetPath::SetOverride({});
    ASSERT_TRUE(AssetPath::Root().Ok());
    EXPECT_TRUE(std::filesystem::equivalent(AssetPath::ConfigDir(), _dir / "config"));

    ::setenv("BS_ASSETS_DIR", (_dir / "nope").c_str(), 1);
    AssetPath::SetOverride({});
    // A bad choice does not fall back to the source tree's assets.
    EXPECT_FALSE(AssetPath::Root().Ok());
    EXPECT_NE(AssetPath::Root().error.find("BS_ASSETS_DIR"), std::string::npos);
    EXPECT_TRUE(AssetPath::ConfigDir().empty());
}

TEST_F(AssetPathTest, AnOverrideReplacesTheSearch) {
    AssetPath::SetOverride(_dir);
    EXPECT_TRUE(std::filesystem::equivalent(AssetPath::Root().path, _dir));
    AssetPath::SetOverride(_dir / "missing");
    EXPECT_FALSE(AssetPath::Root().Ok());
}

} // namespace
} // namespace eng
