/*
 * Checks how DataDir resolves and creates the folder for saved data. SetOverride only records a
 * path; the folder is made when Get() is called, and a failure comes back as a result whose error
 * names the path. Tests work below a temporary root of their own, and TearDown drops the override
 * before deleting that root, because the override outlives the fixture.
 */
#include "engine/platform/DataDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace eng {
namespace {

class DataDirTest : public testing::Test {
protected:
    void SetUp() override {
        // Unique per process: other build trees may run the same test at the same time.
        _root = std::filesystem::temp_directory_path() /
                ("bs-datadir-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run could have the same name
        // and make the "not created yet" check fail.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    void TearDown() override {
        DataDir::SetOverride({});
        std::filesystem::remove_all(_root);
    }
    std::filesystem::path _root;
};

TEST_F(DataDirTest, OverrideIsCreatedWithItsParentsOnFirstUse) {
    // Three missing levels, so creating only the last one would not be enough.
    const std::filesystem::path dir = _root / "a" / "b" / "saves";
    DataDir::SetOverride(dir);
    EXPECT_FALSE(std::filesystem::exists(dir)) << "nothing is created before it is asked for";

    const DataDirResult& result = DataDir::Get();
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(result.path.is_absolute());
    EXPECT_TRUE(std::filesystem::equivalent(result.path, dir));

    // An existing folder is fine, and a new override replaces the resolved one.
    DataDir::SetOverride(_root / "other");
    // Had Get() kept its first answer, the path would still end in a/b/saves.
    ASSERT_TRUE(DataDir::Get().Ok());
    EXPECT_TRUE(std::filesystem::equivalent(DataDir::Get().path, _root / "other"));
}

TEST_F(DataDirTest, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    const std::filesystem::path file = _root / "not-a-folder";
    std::ofstream(file) << "x";

    // Two different obstacles: the path itself is a regular file, and a parent of the path is one.
    for (const std::filesystem::path& dir : {file, file / "below"}) {
        SCOPED_TRACE(dir.string());
        DataDirResult result = DataDir::Ensure(dir);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(dir.string()), std::string::npos) << result.error;
    }
    // An empty path is refused and not read as the current folder.
    EXPECT_FALSE(DataDir::Ensure({}).Ok());

    // The same failure has to come through Get() too, not only through a direct Ensure().
    DataDir::SetOverride(file);
    EXPECT_FALSE(DataDir::Get().Ok());
}

} // namespace
} // namespace eng
