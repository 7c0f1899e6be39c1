/*
 * Exercises the loader that turns a directory of JSON files into the game's configuration assets.
 * The fixture tests break, repair or bake a private copy of the shipped files through Edit and
 * WriteFile, then pass the directory to LoadAll, Check or Bake. Problems come back as lists of
 * text messages, so the tests search those lists for the file, the field path and the reason. The
 * tests at the end need no files and look at the validation of the score curve and at default
 * values.
 */
#include "game/ConfigLoader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/GameTestSupport.h"

namespace {

using gametest::LogCapture;
using gametest::TempDir;
using Json = nlohmann::ordered_json;

// Tests hand this directory to LoadAll and Check or copy from it. Edit, Write and Bake work on
// _dir, so the shipped files keep their content.
const std::filesystem::path kShippedConfig = std::filesystem::path(BS_TEST_DIR) / ".." / "assets" / "config";

bool HasMessage(const std::vector<std::string>& messages, std::initializer_list<std::string_view> parts) {
    return LogCapture::Has(messages, parts);
}

// Puts one message on each line for use as failure text. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& m : messages) text += m + "\n";
    return text;
}

// A copy of the shipped configuration that a test may break.
class ConfigLoaderTest : public testing::Test {
protected:
    // Runs before each test on a new fixture object, so one test's damage to the files can't reach
    // the next. The recursive copy puts the contents of the shipped directory straight into _dir.
    void SetUp() override {
        std::filesystem::copy(kShippedConfig, _dir.Path(), std::filesystem::copy_options::recursive);
    }

    // Json is ordered_json, so a parsed file keeps its member order and Write puts it back the
    // same way. The plain nlohmann::json type would sort the keys and make the order check in the
    // bake test meaningless. Malformed text makes parse throw.
    Json Read(const char* file) const { return Json::parse(gametest::ReadFile(_dir.Path() / file)); }
    void Write(const char* file, const Json& json) const {
        gametest::WriteFile(_dir.Path() / file, json.dump(2));
    }
    // Reads the whole file, lets the callback change it and writes it back. The callback must take
    // Json by reference, since a copy would lose its changes. Two edits of one file add up,
    // because the second reads what the first wrote.
    template <class F>
    void Edit(const char* file, F edit) const {
        Json json = Read(file);
        edit(json);
        Write(file, json);
    }

    TempDir _dir;
};

TEST_F(ConfigLoaderTest, ShippedAssetsLoadCleanAndAreBaked) {
    const ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(kShippedConfig);
    EXPECT_TRUE(loaded.issues.errors.empty()) << Joined(loaded.issues.errors);
    // Unknown keys are reported as warnings, so an empty list also shows that the shipped files
    // hold no misspelled key.
    EXPECT_TRUE(loaded.issues.warnings.empty()) << Joined(loaded.issues.warnings);
    const ConfigIssues checked = ConfigLoader::Check(kShippedConfig);
    EXPECT_TRUE(checked.Ok()) << checked.Report();

    const ConfigAssets& assets = loaded.value;
    const UnitConfigGroup& units = assets.gameCfg.unitConfigGroup;
    // ASSERT stops the test here on a null result, because the range comparison below dereferences
    // both pointers.
    ASSERT_NE(units.Find("melee"), nullptr);
    ASSERT_NE(units.Find("ranged"), nullptr);
    EXPECT_LT(units.Find("melee")->attackRange, units.Find("ranged")->attackRange);
    const ExtraFeatureConfig& extra = assets.gameCfg.extraFeatureConfig;
    // Seven entries are one more than the minimum of 6 that the list length test expects.
    EXPECT_EQ(extra.dailyRewardCoinRewardValues.size(), 7u);
    EXPECT_EQ(extra.giftRewardValue, 500);
    EXPECT_GT(extra.offlineRewardMinAwayTime, 0);
    // nameList holds JSON text, not a parsed list, so it has to be parsed here before its names
    // can be counted.
    EXPECT_GE(nlohmann::json::parse(extra.nameList)["names"].size(), 300u);
    EXPECT_FALSE(assets.gameSetting.packageName.empty());
    EXPECT_NE(assets.audioCfg.listSfx.size(), 0u);
    EXPECT_NE(assets.uiConfig.panelInstances.size(), 0u);
}

TEST_F(ConfigLoaderTest, AnUnknownKeyIsAWarningNamingTheFileAndKey) {
    // The misspelled key is added beside the real attackRange, which stays in place. Nothing
    // required is missing, so the load still succeeds.
    Edit(ConfigLoader::UnitsFile, [](Json& j) { j["unitConfigs"][1]["attackRnage"] = 3; });
    Edit(ConfigLoader::GameSettingFile, [](Json& j) { j["colour"] = "red"; });
    const ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(_dir.Path());
    // Ok() remains true while warnings are present; only errors make a load fail.
    EXPECT_TRUE(loaded.Ok()) << loaded.issues.Report();
    EXPECT_TRUE(HasMessage(loaded.issues.warnings, {"units.json", "unitConfigs[1].attackRnage", "unknown"}))
        << Joined(loaded.issues.warnings);
    EXPECT_TRUE(HasMessage(loaded.issues.warnings, {"game_setting.json", "colour", "unknown"}));
}

TEST_F(ConfigLoaderTest, AMissingOrMistypedRequiredValueIsAnErrorNamingFileAndField) {
    // The damage is spread over three files and several fields, and one LoadAll call must report
    // all of it. A loader that stopped at the first error would fail the later expectations.
    Edit(ConfigLoader::UnitsFile, [](Json& j) {
        j["unitConfigs"][0].erase("maxHealth");
        j["unitConfigs"][1]["movementSpeed"] = "fast";
    });
    Edit(ConfigLoader::ExtraFeaturesFile, [](Json& j) {
        j.erase("freeSpinInterval");
        j.erase("giftRewardValue");
        j["tierConfigs"][2]["rewardType"] = "Gems";
        // 2.5 is a valid JSON number, so this reaches the whole-number rule and not the type check
        // that "fast" runs into.
        j["onlineRewardValue"] = 2.5;
    });
    Edit(ConfigLoader::SoundFile, [](Json& j) { j["listSfx"][3].erase("audioClip"); });
    const ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(_dir.Path());
    EXPECT_FALSE(loaded.Ok());
    const auto& errors = loaded.issues.errors;
    EXPECT_TRUE(HasMessage(errors, {"units.json: unitConfigs[0].maxHealth", "missing"})) << Joined(errors);
    EXPECT_TRUE(
        HasMessage(errors, {"units.json: unitConfigs[1].movementSpeed", "expected a number", "string"}));
    EXPECT_TRUE(HasMessage(errors, {"extra_features.json: freeSpinInterval", "missing"}));
    EXPECT_TRUE(HasMessage(errors, {"extra_features.json: giftRewardValue", "missing"}));
    EXPECT_TRUE(HasMessage(
        errors, {"extra_features.json: tierConfigs[2].rewardType", "\"Coin\" or \"Gift\"", "Gems"}));
    EXPECT_TRUE(HasMessage(errors, {"extra_features.json: onlineRewardValue", "whole number"}));
    EXPECT_TRUE(HasMessage(errors, {"sound.json: listSfx[3].audioClip", "missing"}));
}

TEST_F(ConfigLoaderTest, AListTooShortForItsFeatureIsAnError) {
    struct Case {
        const char* list;
        size_t keep;
        const char* need;
    };
    // Each keep is one below the required minimum, for example 5 entries where at least 6 are
    // needed. The last case leaves tierConfigs empty.
    const Case cases[] = {
        {"dailyRewardCoinRewardValues", 5, "at least 6"},
        {"luckyWheelCoinRewardValues", 6, "at least 7"},
        {"chestRoomCoinRewardValues", 7, "at least 8"},
        {"tierConfigs", 0, "at least 1"},
    };
    for (const Case& c : cases) {
        // Starts each round from the shipped file, so the list shortened in the previous round
        // doesn't add its own error. SetUp has already put a file there, and without
        // overwrite_existing the copy would throw.
        std::filesystem::copy(kShippedConfig / ConfigLoader::ExtraFeaturesFile,
                              _dir.Path() / ConfigLoader::ExtraFeaturesFile,
                              std::filesystem::copy_options::overwrite_existing);
        // Removes entries from the back until keep remain: the seven daily rewards with keep 5
        // lose two. Edit runs the lambda at once, so capturing c by reference is fine.
        Edit(ConfigLoader::ExtraFeaturesFile, [&](Json& j) {
            Json& list = j[c.list];
            while (list.size() > c.keep) list.erase(list.size() - 1);
        });
        const ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(_dir.Path());
        EXPECT_TRUE(HasMessage(loaded.issues.errors, {std::string("extra_features.json: ") + c.list, c.need,
                                                      "has " + std::to_string(c.keep)}))
            << c.list << "\n"
            << Joined(loaded.issues.errors);
    }
}

TEST_F(ConfigLoaderTest, BrokenFilesAndFeatureRulesAreReported) {
    gametest::WriteFile(_dir.Path() / ConfigLoader::UiFile, "{\"panelInstances\": [\"MainScreen\",]}");
    std::filesystem::remove(_dir.Path() / ConfigLoader::GameConfigFile);
    Edit(ConfigLoader::SoundFile, [](Json& j) {
        // Removing entry 0 shifts the rest down, so the indexes used next and in the expected
        // message count from the shortened list.
        j["listSfx"].erase(0); // the Button entry
        // Entries 0 and 1 now share a type, and the error is expected at the second of them,
        // listSfx[1].
        j["listSfx"][1]["typeSound"] = j["listSfx"][0]["typeSound"];
        j["listBgm"][0]["name"] = "Menu";
    });
    // The three plain values sit just outside their limits: 0 where 1 or more is needed, and -1
    // where 0 is still allowed. The curve edit makes the last key end at 10, so the curve no
    // longer comes down to a score of 0.
    Edit(ConfigLoader::ExtraFeaturesFile, [](Json& j) {
        j["rankToScoreCurve"]["keys"].back()["value"] = 10;
        j["decreaseRankTimeInterval"] = 0;
        j["giftRewardValue"] = 0;
        j["offlineRewardMinAwayTime"] = -1;
    });
    // The duplicate is reported at the later entry, unitConfigs[1], and not at the first holder of
    // the id.
    Edit(ConfigLoader::UnitsFile, [](Json& j) { j["unitConfigs"][1]["id"] = "melee"; });
    // This is valid JSON with the right member, so only the minimum length rule can reject it.
    gametest::WriteFile(_dir.Path() / ConfigLoader::NamesFile, "{\"names\": []}");

    const ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(_dir.Path());
    const auto& errors = loaded.issues.errors;
    EXPECT_TRUE(HasMessage(errors, {"ui.json", "not valid JSON", "line 1"})) << Joined(errors);
    EXPECT_TRUE(HasMessage(errors, {"game.json", "cannot open"}));
    EXPECT_TRUE(HasMessage(errors, {"sound.json: listSfx", "Button"}));
    EXPECT_TRUE(HasMessage(errors, {"sound.json: listSfx[1].typeSound", "already"}));
    EXPECT_TRUE(HasMessage(errors, {"sound.json: listBgm", "\"Bg\""}));
    EXPECT_TRUE(HasMessage(errors, {"extra_features.json: rankToScoreCurve.keys", "score of 0"}));
    EXPECT_TRUE(HasMessage(errors, {"extra_features.json: decreaseRankTimeInterval", "1 or more"}));
    EXPECT_TRUE(HasMessage(errors, {"extra_features.json: giftRewardValue", "1 or more", "got 0"}));
    EXPECT_TRUE(HasMessage(errors, {"extra_features.json: offlineRewardMinAwayTime", "0 or more"}));
    EXPECT_TRUE(HasMessage(errors, {"units.json: unitConfigs[1].id", "already"}));
    EXPECT_TRUE(HasMessage(errors, {"names.json: names", "at least 1"}));
}

TEST_F(ConfigLoaderTest, BakeRewritesTheTangentsAndTheTailLine) {
    // The editor example: keys (0, 1000), (100, 500), (1000, 0) give a = -5/9 and b = 5000/9.
    Edit(ConfigLoader::ExtraFeaturesFile, [](Json& j) {
        // The keys are out of order on purpose, so the bake has to sort them. The tail line runs
        // through the last two sorted keys: a = (0 - 500) / (1000 - 100) = -5/9, and b = 500 + 100
        // * 5/9 = 5000/9.
        j["rankToScoreCurve"]["keys"] =
            Json::parse(R"([{"time":100,"value":500},{"time":0,"value":1000},{"time":1000,"value":0}])");
        j.erase("a");
        j.erase("b");
    });
    // LoadAll doesn't work out a and b from the curve. Without the stored values it fails, so a
    // bake has to come before a load.
    EXPECT_FALSE(ConfigLoader::LoadAll(_dir.Path()).Ok()) << "the game needs the stored tail line";

    const ConfigIssues baked = ConfigLoader::Bake(_dir.Path());
    ASSERT_TRUE(baked.Ok()) << baked.Report();
    const Json file = Read(ConfigLoader::ExtraFeaturesFile);
    EXPECT_NEAR(file["a"].get<double>(), -5.0 / 9.0, 1e-6);
    // b is about a thousand times larger than a, so it gets a wider tolerance for rounding.
    EXPECT_NEAR(file["b"].get<double>(), 5000.0 / 9.0, 1e-3);
    const Json& keys = file["rankToScoreCurve"]["keys"];
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0]["time"], 0.0) << "keys are stored sorted by rank";
    // The first key has no segment before it and the last has none after it, so those outer
    // tangents are 0. Between the first two keys the slope is (500 - 1000) / (100 - 0) = -5.
    EXPECT_EQ(keys[0]["inTangent"], 0.0);
    EXPECT_EQ(keys[0]["outTangent"], -5.0);
    EXPECT_NEAR(keys[1]["outTangent"].get<double>(), -5.0 / 9.0, 1e-6);
    EXPECT_EQ(keys[2]["outTangent"], 0.0);
    // Members keep the declared order, a and b right after the curve.
    std::vector<std::string> order;
    // items() walks the members in file order because Json keeps it.
    for (const auto& item : file.items()) order.push_back(item.key());
    const auto curve = std::find(order.begin(), order.end(), "rankToScoreCurve");
    ASSERT_NE(curve, order.end());
    EXPECT_EQ(*(curve + 1), "a");
    EXPECT_EQ(*(curve + 2), "b");

    const ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(_dir.Path());
    ASSERT_TRUE(loaded.Ok()) << loaded.issues.Report();
    const ExtraFeatureConfig& extra = loaded.value.gameCfg.extraFeatureConfig;
    // For score 0 this is where the tail line meets zero: (5000/9) / (5/9) = 1000. Each point of
    // score moves it out by 9/5 ranks, so a score of 100 gives 1000 + 180 = 1180.
    EXPECT_NEAR(extra.GetMaxRankAtZeroScore(0), 1000.0f, 0.01f);
    EXPECT_NEAR(extra.GetMaxRankAtZeroScore(100), 1180.0f, 0.01f);
    EXPECT_TRUE(ConfigLoader::Check(_dir.Path()).Ok());

    // Compares the whole text, so even a change in formatting or member order on the second bake
    // would show.
    const std::string once = gametest::ReadFile(_dir.Path() / ConfigLoader::ExtraFeaturesFile);
    ASSERT_TRUE(ConfigLoader::Bake(_dir.Path()).Ok());
    EXPECT_EQ(gametest::ReadFile(_dir.Path() / ConfigLoader::ExtraFeaturesFile), once)
        << "baking again changes nothing";
}

TEST_F(ConfigLoaderTest, CheckReportsAStaleTailLineAndBakeWritesNothingOnErrors) {
    // The curve is untouched, so the stored b no longer agrees with the line its last two keys
    // give.
    Edit(ConfigLoader::ExtraFeaturesFile, [](Json& j) { j["b"] = 1.0; });
    const ConfigIssues stale = ConfigLoader::Check(_dir.Path());
    EXPECT_TRUE(HasMessage(stale.errors, {"extra_features.json", "tail line", "config bake"}))
        << stale.Report();

    // The stale b is still in the file, so a bake would have something to rewrite. The unchanged
    // text below therefore shows that an error in units.json holds back the write to
    // extra_features.json.
    Edit(ConfigLoader::UnitsFile, [](Json& j) { j["unitConfigs"][0].erase("armor"); });
    const std::string before = gametest::ReadFile(_dir.Path() / ConfigLoader::ExtraFeaturesFile);
    EXPECT_FALSE(ConfigLoader::Bake(_dir.Path()).Ok());
    EXPECT_EQ(gametest::ReadFile(_dir.Path() / ConfigLoader::ExtraFeaturesFile), before);
}

TEST(ExtraFeatureConfigTest, ValidationNeedsTwoKeys) {
    ExtraFeatureConfig config;
    // One key gives no slope, so validation returns false. With (1, 100) and (11, 0) the slope is
    // -100 / 10 = -10 and the intercept is 100 + 10 * 1 = 110.
    config.rankToScoreCurve.AddKey(1, 100);
    EXPECT_FALSE(config.OnValidate());
    config.rankToScoreCurve.AddKey(11, 0);
    ASSERT_TRUE(config.OnValidate());
    EXPECT_FLOAT_EQ(config.TailSlope(), -10.0f);
    EXPECT_FLOAT_EQ(config.TailIntercept(), 110.0f);
    // Halfway between the keys, 110 - 10 * 6 = 50.
    EXPECT_FLOAT_EQ(config.rankToScoreCurve.Evaluate(6), 50.0f) << "piecewise linear after validation";
}

// Reads default-constructed objects only. A changed default has to be changed here too.
TEST(GameConfigDefaultsTest, NewAssetsCarryTheirDefaults) {
    EXPECT_EQ(GameConfig().maxOfflineRemindMinute, 720);
    EXPECT_EQ(SoundConfig().volumeBgm, 0.5f);
    EXPECT_EQ(SoundConfig().volumeSfx, 1.0f);
    const ZelGameSetting setting;
    EXPECT_EQ(setting.gameName, "Prototype");
    EXPECT_EQ(setting.gameVersion, "1.0");
    EXPECT_EQ(setting.bundleVersion, 1);
    EXPECT_EQ(setting.buildVersion, 0);
}

} // namespace
