/*
 * Checks how the player record becomes a JSON document, and how that document is kept in and read
 * back from the preference store. ToJson and FromJson are tried on text alone, while SaveData and
 * LoadData work on a store under the key "GameData". The fixture fixes the time zone and the
 * clock, so a fresh record always gives the same text and can be compared with a literal. The
 * remaining tests cover what happens to clamped, absent, unknown, null and unreadable values.
 */
#include "game/Database.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/PreferenceStore.h"
#include "game/GameTestSupport.h"

namespace {

using gametest::LogCapture;
using gametest::ScopedClock;
using gametest::ScopedTimeZone;
using gametest::TempDir;
using gametest::UnixTime;

// A fresh record's document, created at 2024-03-09T16:00:00.1234567Z in UTC+1.
constexpr const char* kFreshDocument =
    R"({"setting":{"enablePn":false,"requestedPn":false,"haptic":true,"soundVolume":1.0,"musicVolume":1.0,)"
    R"("highPerformance":1,"iOsTrackingRequested":false},)"
    R"("user":{"lastTimeLogOut":"2024-03-09T17:00:00.1234567+01:00","level":1,"money":0,"score":0,)"
    R"("name":"Player","luckyWheelProgress":0,"isConsentUpdated":false,"lastFreeSpinTime":"0001-01-01T00:00:00",)"
    R"("dailyRewardClaimedCount":0,"lastDailyRewardClaimTime":"0001-01-01T00:00:00","rated":false,)"
    R"("totalScoreOffset":0,"sessionPlayed":0,"KeyCount":0}})";

class DatabaseTest : public testing::Test {
protected:
    std::filesystem::path StoreFile() const { return _dir.Path() / "preferences.json"; }

    // What a later run of the game finds in the store.
    std::optional<GameData> LoadFromDisk() {
        // A second store object on the same file can know only what reached the disk, not what the
        // first one holds in memory.
        eng::PreferenceStore reopened(StoreFile());
        return Database::LoadData(reopened);
    }

    TempDir _dir;
    // POSIX zone strings count westward, so CET-1 is one hour ahead of UTC. It names no daylight
    // time, so the offset is the same all year.
    ScopedTimeZone _zone{"CET-1"};
    // The second argument is in nanoseconds: 123456700 gives the fraction .1234567, down to a step
    // of 100 ns.
    ScopedClock _clock{UnixTime(1'710'000'000, 123'456'700)};
};

TEST_F(DatabaseTest, FirstRunDocumentIsTheFreshRecordInCompactForm) {
    eng::PreferenceStore store(StoreFile());
    EXPECT_FALSE(Database::LoadData(store)) << "no entry: a first run";

    // No call to store.Save() follows. The reopened store finds the record because SaveData itself
    // writes the file.
    Database::SaveData(GameData(), store);
    EXPECT_EQ(store.GetString("GameData"), std::optional<std::string>(kFreshDocument));

    const std::optional<GameData> loaded = LoadFromDisk();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->user.name, std::optional<std::string>("Player"));
    EXPECT_EQ(loaded->user.level, 1);
    EXPECT_TRUE(loaded->setting.haptic);
    EXPECT_EQ(loaded->user.lastFreeSpinTime, DateTime::MinValue());
    // The minimum date is written without an offset, unlike lastTimeLogOut, which carries +01:00.
    EXPECT_EQ(loaded->user.lastDailyRewardClaimTime.ToIsoString(), "0001-01-01T00:00:00");
    EXPECT_EQ(Database::ToJson(*loaded), kFreshDocument) << "reading and writing again changes nothing";
}

TEST_F(DatabaseTest, KeyCountIsClampedThroughTheProperty) {
    struct Case {
        const char* stored;
        int loaded;
    };
    // The range is 0 to 3 at both ends: a stored 7 loads as 3 and -2 as 0. The setter calls below
    // must obey the same limits.
    for (const Case c : {Case{"7", 3}, Case{"-2", 0}, Case{"3", 3}, Case{"0", 0}, Case{"2", 2}}) {
        const auto result = Database::FromJson(std::string(R"({"user":{"KeyCount":)") + c.stored + "}}");
        ASSERT_TRUE(result.data) << result.error;
        EXPECT_EQ(result.data->user.KeyCount(), c.loaded) << "stored " << c.stored;
    }
    UserData user;
    user.KeyCount(5);
    EXPECT_EQ(user.KeyCount(), 3);
    user.KeyCount(-1);
    EXPECT_EQ(user.KeyCount(), 0);
}

TEST_F(DatabaseTest, AbsentMembersKeepTheirFreshValues) {
    // Reading starts from a fresh record and replaces only the members it finds, so a document
    // saved before a member existed still loads.
    const auto result = Database::FromJson(R"({"user":{"money":250,"name":"Zed"}})");
    ASSERT_TRUE(result.data) << result.error;
    const GameData& data = *result.data;
    EXPECT_TRUE(data.setting.haptic);
    EXPECT_EQ(data.setting.soundVolume, 1.0f);
    EXPECT_EQ(data.setting.musicVolume, 1.0f);
    EXPECT_EQ(data.setting.highPerformance, 1);
    EXPECT_EQ(data.user.money, 250);
    EXPECT_EQ(data.user.name, std::optional<std::string>("Zed"));
    EXPECT_EQ(data.user.level, 1);
    EXPECT_EQ(data.user.lastTimeLogOut.ToIsoString(), "2024-03-09T17:00:00.1234567+01:00")
        << "the creation time";
}

TEST_F(DatabaseTest, UnknownMembersAreIgnoredAndDroppedAtTheNextSave) {
    eng::PreferenceStore store(StoreFile());
    // Places an unknown member at each level: the document itself, the settings and the user.
    store.SetString(
        "GameData",
        R"({"version":4,"setting":{"haptic":false,"theme":"dark"},"user":{"money":9,"pet":{"a":1}}})");
    std::optional<GameData> loaded = Database::LoadData(store);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->setting.haptic);
    EXPECT_EQ(loaded->user.money, 9);

    Database::SaveData(*loaded, store);
    const std::string saved = *store.GetString("GameData");
    for (const char* dropped : {"version", "theme", "pet"})
        EXPECT_EQ(saved.find(dropped), std::string::npos) << dropped;
    // Without this, a save that lost everything would also pass the checks above.
    EXPECT_NE(saved.find(R"("haptic":false)"), std::string::npos);
}

TEST_F(DatabaseTest, FloatsAreWrittenShortestWithPointZeroOnWholeValues) {
    struct Case {
        float value;
        const char* text;
    };
    // The text must be the shortest that reads back as the same float. One third becomes
    // 0.33333334, and whole values keep ".0".
    for (const Case c : {Case{0.0f, "0.0"}, Case{1.0f, "1.0"}, Case{0.1f, "0.1"}, Case{0.7f, "0.7"},
                         Case{1.0f / 3.0f, "0.33333334"}, Case{-2.5f, "-2.5"}, Case{40.0f, "40.0"}}) {
        GameData data;
        data.setting.soundVolume = c.value;
        const std::string text = Database::ToJson(data);
        // The comma ends the match. Without it, a search for 0.1 would also accept a longer number
        // such as 0.10000000149.
        EXPECT_NE(text.find(std::string(R"("soundVolume":)") + c.text + ","), std::string::npos) << text;
        const auto back = Database::FromJson(text);
        ASSERT_TRUE(back.data);
        // Exact equality is intended, since the written digits must identify one float.
        EXPECT_EQ(back.data->setting.soundVolume, c.value);
    }
    // A stored 0 (as another writer might put it) comes back as 0.0.
    const auto stored = Database::FromJson(R"({"setting":{"soundVolume":0}})");
    ASSERT_TRUE(stored.data);
    EXPECT_NE(Database::ToJson(*stored.data).find(R"("soundVolume":0.0,)"), std::string::npos);
}

TEST_F(DatabaseTest, ADateSavedInOneZoneKeepsItsInstantInAnother) {
    std::string document;
    DateTime saved;
    {
        // Replaces the fixture's zone until the end of this block, so the document is written at
        // UTC+9 and read under another zone.
        ScopedTimeZone tokyo("JST-9");
        GameData data;
        // Durations count steps of 100 ns, so 2500000 is a quarter of a second. It is written as
        // .25, without trailing zeros.
        data.user.lastTimeLogOut =
            DateTime(2024, 6, 1, 9, 15, 30, DateTimeKind::Local) + DateTime::Duration(2'500'000);
        saved = data.user.lastTimeLogOut;
        document = Database::ToJson(data);
        EXPECT_NE(document.find(R"("lastTimeLogOut":"2024-06-01T09:15:30.25+09:00")"), std::string::npos)
            << document;
    }
    // Daylight time runs from the second Sunday in March to the first Sunday in November, so a
    // date in June is at UTC-4.
    ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    const auto loaded = Database::FromJson(document);
    ASSERT_TRUE(loaded.data) << loaded.error;
    const DateTime& read = loaded.data->user.lastTimeLogOut;
    // The stored +09:00 is not kept. The date comes back as local time in the zone in force when
    // it is read, with the same instant.
    EXPECT_EQ(read.Kind(), DateTimeKind::Local);
    // 00:15:30.25 UTC is 20:15:30.25 of the day before in New York (daylight time, UTC-4).
    EXPECT_EQ(read.ToIsoString(), "2024-05-31T20:15:30.25-04:00");
    EXPECT_EQ(read.ToUniversalTime().ToIsoString(), "2024-06-01T00:15:30.25Z");
    // The minimum date has no offset and is not shifted.
    EXPECT_EQ(loaded.data->user.lastFreeSpinTime, DateTime::MinValue());
}

TEST_F(DatabaseTest, StoredNullYieldsNoRecordAndIsNotKeptAside) {
    eng::PreferenceStore store(StoreFile());
    store.SetString("GameData", "null");
    EXPECT_FALSE(Database::LoadData(store));
    // The single entry is the stored null itself. No "GameData.corrupt-" copy was added, because
    // null counts as no record and not as damage.
    EXPECT_EQ(store.Entries().size(), 1u);
    EXPECT_TRUE(Database::FromJson("null").isNull);
}

TEST_F(DatabaseTest, AnUnreadableRecordIsKeptAsideAndAFreshOneStarts) {
    const char* unreadable[] = {
        R"({"user":{"money":12)",                // cut off
        R"({"user":{"money":"lots"}})",          // mistyped member
        R"({"setting":[1,2]})",                  // mistyped record
        R"({"user":{"lastTimeLogOut":"soon"}})", // not a date
        R"({"user":{"score":1e12}})",            // out of range
        R"([1,2,3])",                            // not an object
    };
    for (const char* text : unreadable) {
        // Clears the previous round's file, or its kept copy would be counted too. In the first
        // round there is no file, and remove simply returns false.
        std::filesystem::remove(StoreFile());
        {
            // Writes the bad text and closes the store, so the load below starts from disk as a
            // later run would.
            eng::PreferenceStore store(StoreFile());
            store.SetString("GameData", text);
            store.Save();
        }
        // Must exist before LoadData, whose error message it has to catch.
        LogCapture log;
        eng::PreferenceStore store(StoreFile());
        EXPECT_FALSE(Database::LoadData(store)) << text;
        EXPECT_TRUE(LogCapture::Has(log.errors, {"unreadable", "GameData.corrupt-"})) << text;

        // Start-up then saves a fresh record; the old text is still on disk beside it.
        Database::SaveData(GameData(), store);
        eng::PreferenceStore reopened(StoreFile());
        std::vector<std::string> kept;
        // With position 0, rfind matches only at the start of the key, so this is a prefix test.
        // The plain "GameData" entry doesn't match.
        for (const auto& [key, value] : reopened.Entries())
            if (key.rfind("GameData.corrupt-", 0) == 0) kept.push_back(value);
        ASSERT_EQ(kept.size(), 1u) << text;
        EXPECT_EQ(kept[0], text);
        EXPECT_EQ(reopened.GetString("GameData"), std::optional<std::string>(kFreshDocument));
    }
}

TEST_F(DatabaseTest, ANullNameIsKeptAsNull) {
    // An explicit null differs from an absent member: absent keeps "Player", while null empties
    // the optional and is written back as null.
    const auto loaded = Database::FromJson(R"({"user":{"name":null}})");
    ASSERT_TRUE(loaded.data);
    EXPECT_FALSE(loaded.data->user.name);
    EXPECT_NE(Database::ToJson(*loaded.data).find(R"("name":null,)"), std::string::npos);
}

TEST_F(DatabaseTest, TheSavedDocumentIsStandardJsonForAnIndependentParser) {
    // A missing python3 fails the test instead of skipping it. The redirection relies on a POSIX
    // shell.
    ASSERT_EQ(std::system("python3 -c 'import json' > /dev/null 2>&1"), 0)
        << "python3 is the independent parser here; scripts/deps.sh installs it";
    GameData data;
    data.user.money = 1234;
    data.user.KeyCount(2);
    // Mixes quotes, a backslash and characters of two and three UTF-8 bytes, to test both escaping
    // and encoding.
    data.user.name = "Zoë \"Z\" \\ ✓";
    data.setting.soundVolume = 0.0f;
    data.setting.musicVolume = 0.35f;
    const std::filesystem::path file = _dir.Path() / "document.json";
    gametest::WriteFile(file, Database::ToJson(data));

    // Python dictionaries keep insertion order, so the list comparisons check the member order as
    // well as the names. Python reads 0 as int and 0.0 as float, so the type check proves that the
    // ".0" was written.
    const std::string check =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
        "assert list(d)==['setting','user'], list(d)\n"
        "s,u=d['setting'],d['user']\n"
        "assert list(s)==['enablePn','requestedPn','haptic','soundVolume','musicVolume','highPerformance',"
        "'iOsTrackingRequested'], list(s)\n"
        "assert "
        "list(u)==['lastTimeLogOut','level','money','score','name','luckyWheelProgress','isConsentUpdated',"
        "'lastFreeSpinTime','dailyRewardClaimedCount','lastDailyRewardClaimTime','rated','totalScoreOffset',"
        "'sessionPlayed','KeyCount'], list(u)\n"
        "assert type(s['soundVolume']) is float and s['soundVolume']==0.0\n"
        "assert abs(s['musicVolume']-0.35)<1e-7 and s['highPerformance']==1 and s['haptic'] is True\n"
        "assert u['money']==1234 and u['KeyCount']==2 and u['name']=='Zo\\u00eb \"Z\" \\\\ \\u2713', "
        "u['name']\n"
        "assert u['lastTimeLogOut']=='2024-03-09T17:00:00.1234567+01:00' and "
        "u['lastFreeSpinTime']=='0001-01-01T00:00:00'\n";
    const std::filesystem::path script = _dir.Path() / "check.py";
    gametest::WriteFile(script, check);
    // The script goes to a file, so its own quotes never pass through the shell. The single quotes
    // here keep paths with spaces in one piece.
    const std::string command = "python3 '" + script.string() + "' '" + file.string() + "'";
    // A failed assert makes Python exit with a nonzero status, and the document is then printed
    // with the failure.
    EXPECT_EQ(std::system(command.c_str()), 0) << gametest::ReadFile(file);
}

} // namespace
