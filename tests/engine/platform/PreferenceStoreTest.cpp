/*
 * Checks a store of string values kept as one JSON file. Changes stay in memory until Save, which
 * writes through a temporary beside the file, and a new store on the same path must read back what
 * was saved. The fixture gives each test a folder holding nothing else, so listing it reveals
 * leftover temporaries and copies of damaged files. Opening a store already reads and cleans up,
 * so tests that expect log output swap the sink before constructing one.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace eng {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode avoids newline translation, as the set-aside copy is compared byte for byte. A
    // file that can't be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, and the results are compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class PreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // Unique per process: other build trees may run the same test at the same time.
        _dir = std::filesystem::temp_directory_path() /
               ("bs-prefs-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        _file = _dir / "preferences.json";
    }
    void TearDown() override {
        // The shared store and the override are process-wide; left alone, they would point the
        // next test into a deleted folder.
        PreferenceStore::SetSharedFile({});
        DataDir::SetOverride({});
        std::filesystem::remove_all(_dir);
    }

    std::filesystem::path _dir;
    std::filesystem::path _file;
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndAReopen) {
    // Looks like JSON itself and holds quotes, a newline, a tab, backslashes and non-ASCII
    // letters, so it must be escaped as a string and come back unparsed.
    const std::string awkward = "{\"quoted\":\"yes\"}\n\ttabs, \\ back-slashes, ünïcödé ✓";
    {
        PreferenceStore store(_file);
        EXPECT_FALSE(store.HasKey("a"));
        // Without a fallback a missing key gives an empty optional, not an empty string.
        EXPECT_FALSE(store.GetString("a"));
        EXPECT_EQ(store.GetString("a", "fallback"), "fallback");
        store.SetString("a", "1");
        store.SetString("b", awkward);
        // Set and deleted before the save, so it must not show up in the file.
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(std::filesystem::exists(_file)) << "nothing reaches the disk before Save";
        ASSERT_TRUE(store.Save().Ok());
    }
    // The first store has gone out of scope, so these values can only come from the disk.
    PreferenceStore reopened(_file);
    EXPECT_EQ(reopened.GetString("a"), std::optional<std::string>("1"));
    EXPECT_EQ(reopened.GetString("b"), std::optional<std::string>(awkward));
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(FolderEntries(_dir), std::vector<std::string>{"preferences.json"})
        << "no temporary is left behind";
    EXPECT_TRUE(nlohmann::json::accept(ReadFile(_file)));
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    // Starts as a valid object and breaks off after the comma, so the parser fails only after it
    // has read a good entry. That entry must not be kept, as Entries() has to be empty.
    const std::string broken = "{\"GameData\": \"{\\\"user\\\":{\\\"money\\\":900}}\", trunc";
    std::ofstream(_file) << broken;
    std::vector<std::string> errors;
    // The constructor reads the file and logs the error, so the sink goes in first. It captures a
    // local by reference and is taken out again right after.
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    PreferenceStore store(_file);
    Log::SetSink(previous);

    EXPECT_TRUE(store.Entries().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unreadable"), std::string::npos) << errors[0];
    const std::vector<std::string> entries = FolderEntries(_dir);
    ASSERT_EQ(entries.size(), 1u);
    // rfind with position 0 tries only the start of the string, which makes it a prefix test; the
    // rest of the name varies.
    EXPECT_EQ(entries[0].rfind("preferences.json.corrupt-", 0), 0u) << entries[0];
    EXPECT_EQ(ReadFile(_dir / entries[0]), broken) << "the old text is kept byte for byte";

    store.SetString("k", "v");
    ASSERT_TRUE(store.Save().Ok());
    EXPECT_EQ(FolderEntries(_dir).size(), 2u) << "a new store beside the kept copy";
}

TEST_F(PreferenceStoreTest, AFileOfTheWrongShapeIsAlsoSetAside) {
    // All three parse as JSON, but the store needs an object whose values are strings: a list, a
    // number and a null each break that.
    for (const char* text : {"[\"a\"]", "{\"a\": 5}", "{\"a\": null}"}) {
        // Starts each round with an empty folder; otherwise the kept copies would pile up and the
        // count of one would fail.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        std::ofstream(_file) << text;
        Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
        PreferenceStore store(_file);
        Log::SetSink(previous);
        EXPECT_TRUE(store.Entries().empty()) << text;
        EXPECT_FALSE(std::filesystem::exists(_file)) << text;
        EXPECT_EQ(FolderEntries(_dir).size(), 1u) << text;
    }
}

TEST_F(PreferenceStoreTest, TheSharedStoreLivesInTheDataFolder) {
    DataDir::SetOverride(_dir / "data");
    // Comes after the override so that the next Shared() opens its file in that data folder.
    PreferenceStore::SetSharedFile({});
    PreferenceStore& shared = PreferenceStore::Shared();
    EXPECT_EQ(&shared, &PreferenceStore::Shared());
    EXPECT_EQ(shared.File(), DataDir::Get().path / PreferenceStore::FileName);
    shared.SetString("x", "y");
    ASSERT_TRUE(shared.Save().Ok());
    EXPECT_TRUE(std::filesystem::exists(_dir / "data" / "preferences.json"));

    // Switching files replaces the shared store, so the test asks Shared() again and no longer
    // uses the old reference.
    PreferenceStore::SetSharedFile(_dir / "other.json");
    EXPECT_EQ(PreferenceStore::Shared().File(), _dir / "other.json");
    // "x" was saved to the first file, so its absence shows that nothing was carried over.
    EXPECT_FALSE(PreferenceStore::Shared().HasKey("x"));
}

TEST_F(PreferenceStoreTest, AStoreThatCannotWriteReportsIt) {
    // Constructing the store on a missing folder is not an error; the trouble shows when Save has
    // to write, and the folder isn't created for the caller.
    PreferenceStore store(_dir / "missing-folder" / "preferences.json");
    store.SetString("k", "v");
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    const PreferenceSaveResult result = store.Save();
    Log::SetSink(previous);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("missing-folder"), std::string::npos) << result.error;
}

// A process killed at any moment of a save leaves the old or the new document, whole.
TEST_F(PreferenceStoreTest, AProcessKilledWhileSavingLeavesAWholeDocument) {
    // 256 KiB makes a write long enough for a kill to land inside it, and a single repeated letter
    // means any mix of the two matches neither.
    const std::string first(256 << 10, 'a');
    const std::string second(256 << 10, 'b');
    {
        PreferenceStore store(_file);
        store.SetString("doc", first);
        ASSERT_TRUE(store.Save().Ok());
    }
    int cutInsideAWrite = 0;
    for (int round = 0; round < 6; ++round) {
        int pipeFds[2];
        // The child sends one byte per finished save, so the parent can count saves without
        // sleeping.
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            // The child loops until it is killed and must never return into the test framework it
            // was forked from; _exit also skips the exit handlers copied from the parent.
            PreferenceStore store(_file);
            for (int i = 0;; ++i) {
                store.SetString("doc", i % 2 ? first : second);
                store.Save();
                const char tick = 1;
                if (::write(pipeFds[1], &tick, 1) != 1) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        char tick;
        // Rounds 0 to 2 wait for one save and rounds 3 to 5 for two. The parent has closed its own
        // write end, so if the child dies early the read returns 0 and the test fails instead of
        // hanging.
        for (int i = 0; i < 1 + round / 3; ++i) ASSERT_EQ(::read(pipeFds[0], &tick, 1), 1);
        // Kill between two saves, as soon as the next temporary appears, or once it holds
        // data; the temporary is watched by polling its size, never by waiting on a clock.
        const std::filesystem::path temp = _file.string() + ".tmp-" + std::to_string(child);
        // Six rounds give each kill moment two tries: 0 kills at once, 1 when the temporary
        // exists, 2 when it has content.
        const int mode = round % 3;
        for (long polls = 0; mode != 0; ++polls) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(temp, ec);
            // A failed file_size returns the largest value, which would pass as size > 0, so ec
            // has to be checked first.
            if (!ec && (mode == 1 || size > 0)) break;
            ASSERT_LT(polls, 100'000'000L) << "the child never started another save";
        }
        ::kill(child, SIGKILL);
        // Waiting for the child's end before looking at the folder makes sure it can write nothing
        // more.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Must be checked before the store is reopened, because opening removes the leftover
        // temporary.
        if (std::filesystem::exists(temp)) ++cutInsideAWrite;

        PreferenceStore reopened(_file);
        const std::optional<std::string> doc = reopened.GetString("doc");
        ASSERT_TRUE(doc) << "round " << round;
        // Compared inside EXPECT_TRUE so that a failure prints the size and not two 256 KiB
        // strings.
        EXPECT_TRUE(*doc == first || *doc == second)
            << "round " << round << ": a torn document of " << doc->size();
        EXPECT_EQ(FolderEntries(_dir), std::vector<std::string>{"preferences.json"})
            << "the cut-off temporary is cleared on open";
    }
    // A single round may miss the write, but if all six did, the test would have shown nothing
    // about torn files.
    EXPECT_GT(cutInsideAWrite, 0) << "no kill landed while a save was writing its file";
}

} // namespace
} // namespace eng
