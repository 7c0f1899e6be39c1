/*
 * Turns the JSON files of one configuration folder into typed values and gathers the problems
 * found instead of stopping at the first. LoadAllFrom parses each file, passes it to the reader
 * for that asset and merges the value and its issues into one result. Values are filled in even
 * when entries had errors, so callers must look at the issues before using them. Check and Bake
 * build on this load: both recompute the rank curve's tangents and tail line, Check to compare
 * them with the stored ones and Bake to write them back.
 */
#include "game/ConfigLoader.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonText.h"
#include "game/ConfigReader.h"

namespace {

using Json = nlohmann::ordered_json;

// The track the game manager starts when the gameplay scene has loaded.
constexpr const char* kStartMusic = "Bg";

// The members of extra_features.json in declared order; bake writes them in this order.
constexpr const char* kExtraFeatureKeys[] = {
    "onlineRewardInterval",
    "onlineRewardValue",
    "freeSpinInterval",
    "luckyWheelCoinRewardValues",
    "chestRoomCoinRewardValues",
    "dailyRewardCoinRewardValues",
    "giftRewardValue",
    "offlineRewardMinAwayTime",
    "tierConfigs",
    "tierConfigPath",
    "rankToScoreCurve",
    "a",
    "b",
    "minDecreaseRankOfflineTime",
    "decreaseRankTimeInterval",
    "decreaseRankScoreOffset",
    "levelScoreBase",
    "levelScorePerDefeat",
    "keyDropChance",
};

// Builds the path of a list entry for messages: Item("tierConfigs", 2) gives "tierConfigs[2]".
// Indices count from 0, as in the JSON.
std::string Item(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// The text of `dir`/`name`; false (with an error) when it cannot be read.
bool ReadText(const std::filesystem::path& dir, const char* name, std::string& text, ConfigIssues& issues) {
    const std::filesystem::path file = dir / name;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        issues.Error(std::string(name) + ": cannot open '" + file.string() + "'");
        return false;
    }
    // Binary mode and a whole-buffer copy keep the text as it is on disk. An empty file is no
    // failure here; it gives an empty text, which the JSON parser then rejects.
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// The JSON of `dir`/`name`; false (with an error naming the position) when it is not JSON.
bool ReadJson(const std::filesystem::path& dir, const char* name, Json& json, ConfigIssues& issues) {
    std::string text;
    if (!ReadText(dir, name, text, issues)) return false;
    try {
        // When parse throws, the assignment does not happen and `json` keeps what it held before.
        // Callers that reuse one variable for several files must therefore read it only after a
        // true result.
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only parse_error: a number beyond double range ("1e500") is an out_of_range.
        issues.Error(std::string(name) + ": not valid JSON: " + e.what());
        return false;
    }
    return true;
}

void AtLeast(ConfigReader& reader, const char* key, int value, int min, const std::string& why = {}) {
    // `why` adds a unit or a reason in brackets: a value of -5 with a minimum of 0 and "seconds"
    // reads "expected 0 or more (seconds), got -5". The value itself is not corrected.
    if (value < min)
        reader.Error(key, "expected " + std::to_string(min) + " or more" +
                              (why.empty() ? "" : " (" + why + ")") + ", got " + std::to_string(value));
}

void AtLeastFloat(ConfigReader& reader, const char* key, float value, float min, bool strictly) {
    // The comparisons are negated so that NaN fails as well. With a minimum of 0, a value of 0
    // passes when `strictly` is false and is an error when it is true.
    if (strictly ? !(value > min) : !(value >= min))
        reader.Error(key, std::string("expected a number ") + (strictly ? "above " : "of at least ") +
                              eng::JsonText::FormatFloat(min) + ", got " + eng::JsonText::FormatFloat(value));
}

// Names are matched exactly, so "coin" is an error. `out` is written only on success, and a false
// result has already been reported, which is why ReadTiers can ignore it.
bool ReadRewardType(ConfigReader& reader, const char* key, RewardType& out) {
    std::string name;
    if (!reader.Required(key, name)) return false;
    if (name == "Coin")
        out = RewardType::Coin;
    else if (name == "Gift")
        out = RewardType::Gift;
    else {
        reader.Error(key, "expected \"Coin\" or \"Gift\", got \"" + name + "\"");
        return false;
    }
    return true;
}

void ReadTiers(ConfigReader& root, std::vector<TierConfig>& tiers) {
    const Json* list = root.Array("tierConfigs");
    // The checks on the number of tiers and on the floor tier run only when there is a list to
    // judge.
    if (!list) return;
    bool hasFloor = false;
    for (size_t i = 0; i < list->size(); ++i) {
        ConfigReader read((*list)[i], root.File(), root.PathOf(Item("tierConfigs", i)), root.Issues());
        TierConfig tier;
        read.Required("tierName", tier.tierName);
        read.Required("scoreRequire", tier.scoreRequire);
        read.Required("icon", tier.icon);
        ReadRewardType(read, "rewardType", tier.rewardType);
        read.Required("coinRewardValue", tier.coinRewardValue);
        AtLeast(read, "scoreRequire", tier.scoreRequire, 0);
        AtLeast(read, "coinRewardValue", tier.coinRewardValue, 0);
        if (tier.tierName.empty()) read.Error("tierName", "expected a name, got an empty string");
        // One tier that requires 0 points is enough, wherever it stands in the list.
        hasFloor = hasFloor || tier.scoreRequire == 0;
        // A tier with errors is added too, so the count below reflects the entries listed and a
        // faulty single tier is not also reported as having no tiers.
        tiers.push_back(std::move(tier));
    }
    // An empty list is an error because the leaderboard has to show a tier. A list without a floor
    // tier can still be used, so that case only warns and does not block loading.
    if (static_cast<int>(tiers.size()) < ExtraFeatureConfig::MinTierConfigs)
        root.Error("tierConfigs", "needs at least 1 tier (the leaderboard shows the player's tier), has 0");
    else if (!hasFloor)
        root.Warning("tierConfigs",
                     "no tier requires a score of 0, so a new player ranks in the highest tier");
}

void ReadCurve(ConfigReader& root, eng::AnimationCurve& curve) {
    const Json* object = root.Object("rankToScoreCurve");
    if (!object) return;
    ConfigReader curveReader(*object, root.File(), root.PathOf("rankToScoreCurve"), root.Issues());
    const Json* keys = curveReader.Array("keys");
    if (!keys) return;
    for (size_t i = 0; i < keys->size(); ++i) {
        ConfigReader read((*keys)[i], root.File(), curveReader.PathOf(Item("keys", i)), root.Issues());
        eng::Keyframe key;
        // Both are read, so a key missing both has both reported.
        const bool hasTime = read.Required("time", key.time);
        const bool hasValue = read.Required("value", key.value);
        const bool ok = hasTime && hasValue;
        read.Optional("inTangent", key.inTangent);
        read.Optional("outTangent", key.outTangent);
        // AddKey answers a negative index when the time is already taken. A key lacking its time
        // or value is not added, so a default value cannot cause a second, misleading message
        // about duplicates.
        if (ok && curve.AddKey(key) < 0)
            read.Error("time", "another key already sits at rank " + eng::JsonText::FormatFloat(key.time));
    }
    // The checks below compare neighbours and rely on the keys being in order of rank, which may
    // differ from their order in the file.
    const std::vector<eng::Keyframe>& sorted = curve.Keys();
    // Counts the keys accepted into the curve, not those listed, so two entries at the same rank
    // count as one.
    if (static_cast<int>(sorted.size()) < ExtraFeatureConfig::MinRankToScoreKeys) {
        curveReader.Error("keys",
                          "needs at least 2 keys (the ladder's tail line runs through the last two), has " +
                              std::to_string(sorted.size()));
        return;
    }
    for (size_t i = 1; i < sorted.size(); ++i) {
        // Equal scores are refused too. The strict fall keeps the line through the last two keys
        // from being flat: ranks 10 and 20 with scores 50 and 0 give a slope of -5.
        if (!(sorted[i].value < sorted[i - 1].value)) {
            curveReader.Error("keys", "scores must fall as the rank grows; rank " +
                                          eng::JsonText::FormatFloat(sorted[i].time) + " has " +
                                          eng::JsonText::FormatFloat(sorted[i].value) + " after " +
                                          eng::JsonText::FormatFloat(sorted[i - 1].value));
            // Stops at the first pair that does not fall, as one wrong key can put several
            // neighbours out of order.
            return;
        }
    }
    // Together with the strict fall this means that every earlier key has a score above 0.
    if (sorted.back().value != 0.0f)
        curveReader.Error("keys", "the key of the largest rank ends the ladder and needs a score of 0, has " +
                                      eng::JsonText::FormatFloat(sorted.back().value));
}

bool Near(float a, float b) {
    // The tolerance grows with the larger magnitude but is never below 1e-5: 1000 and 1000.005 are
    // near, as 0.01 is allowed there, while 0 and 0.00002 are not. A purely relative tolerance
    // would be too tight for values close to 0.
    return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

} // namespace

ConfigResult<ExtraFeatureConfig> ConfigLoader::ReadExtraFeatureConfig(const Json& j,
                                                                      const std::string& file) {
    // The public reader asks for a finished file, with the tail line already in it.
    return ReadExtraFeatures(j, file, true);
}

ConfigResult<ExtraFeatureConfig> ConfigLoader::ReadExtraFeatures(const Json& j, const std::string& file,
                                                                 bool requireTailLine) {
    ConfigResult<ExtraFeatureConfig> result;
    ExtraFeatureConfig& c = result.value;
    {
        ConfigReader read(j, file, "", result.issues);
        read.Required("onlineRewardInterval", c.onlineRewardInterval);
        read.Required("onlineRewardValue", c.onlineRewardValue);
        read.Required("freeSpinInterval", c.freeSpinInterval);
        AtLeast(read, "onlineRewardInterval", c.onlineRewardInterval, 0, "seconds");
        AtLeast(read, "onlineRewardValue", c.onlineRewardValue, 0, "coins");
        AtLeast(read, "freeSpinInterval", c.freeSpinInterval, 0, "seconds");
        read.CoinList("luckyWheelCoinRewardValues", c.luckyWheelCoinRewardValues,
                      ExtraFeatureConfig::MinLuckyWheelCoinValues, "one per coin slot of the lucky wheel");
        read.CoinList("chestRoomCoinRewardValues", c.chestRoomCoinRewardValues,
                      ExtraFeatureConfig::MinChestRoomCoinValues, "one per chest of the chest room");
        read.CoinList("dailyRewardCoinRewardValues", c.dailyRewardCoinRewardValues,
                      ExtraFeatureConfig::MinDailyRewardCoinValues, "one per coin day of the daily calendar");
        read.Required("giftRewardValue", c.giftRewardValue);
        AtLeast(read, "giftRewardValue", c.giftRewardValue, 1, "coins; a gift must be worth something");
        read.Required("offlineRewardMinAwayTime", c.offlineRewardMinAwayTime);
        AtLeast(read, "offlineRewardMinAwayTime", c.offlineRewardMinAwayTime, 0, "seconds");
        ReadTiers(read, c.tierConfigs);
        read.Optional("tierConfigPath", c._tierConfigPath);
        ReadCurve(read, c.rankToScoreCurve);
        // LoadAll needs the stored tail line, so "a" and "b" are required there. Bake computes
        // both itself, so it must accept a file that lacks them or still has a slope of 0.
        if (requireTailLine) {
            read.Required("a", c._a);
            read.Required("b", c._b);
            // Has keeps a missing "a" from being reported a second time as a zero slope.
            if (read.Has("a") && c._a == 0.0f)
                read.Error("a", "the tail line's slope must not be 0 (run `battle-sandbox config bake`)");
        } else {
            read.Optional("a", c._a);
            read.Optional("b", c._b);
        }
        read.Required("minDecreaseRankOfflineTime", c.minDecreaseRankOfflineTime);
        read.Required("decreaseRankTimeInterval", c.decreaseRankTimeInterval);
        read.Required("decreaseRankScoreOffset", c.decreaseRankScoreOffset);
        AtLeast(read, "minDecreaseRankOfflineTime", c.minDecreaseRankOfflineTime, 0, "seconds");
        // The offline time above may be 0, but a decay step needs a length, so the least interval
        // is 1 second.
        AtLeast(read, "decreaseRankTimeInterval", c.decreaseRankTimeInterval, 1, "seconds per decay step");
        AtLeast(read, "decreaseRankScoreOffset", c.decreaseRankScoreOffset, 0);
        read.Required("levelScoreBase", c.levelScoreBase);
        read.Required("levelScorePerDefeat", c.levelScorePerDefeat);
        read.Required("keyDropChance", c.keyDropChance);
        AtLeast(read, "levelScoreBase", c.levelScoreBase, 0, "points");
        AtLeast(read, "levelScorePerDefeat", c.levelScorePerDefeat, 0, "points per fighter");
        // The two checks together allow a chance from 0 to 1 with both ends included: 0 and 1
        // pass, while -0.1 and 1.5 are errors.
        AtLeastFloat(read, "keyDropChance", c.keyDropChance, 0.0f, false);
        if (!(c.keyDropChance <= 1.0f))
            read.Error("keyDropChance",
                       "expected a chance of at most 1, got " + eng::JsonText::FormatFloat(c.keyDropChance));
    }
    return result;
}

ConfigResult<ZelGameSetting> ConfigLoader::ReadGameSetting(const Json& j, const std::string& file) {
    ConfigResult<ZelGameSetting> result;
    ZelGameSetting& s = result.value;
    {
        ConfigReader read(j, file, "", result.issues);
        // These members are optional, so a file may leave them out without an error.
        read.Optional("gameName", s.gameName);
        read.Optional("packageName", s.packageName);
        read.Optional("gameVersion", s.gameVersion);
        read.Optional("bundleVersion", s.bundleVersion);
        read.Optional("buildVersion", s.buildVersion);
        // Tests the value the setting ends up with, whether or not the file has the member, so an
        // empty identifier cannot pass by being left out.
        if (s.packageName.empty())
            read.Error("packageName", "expected a store identifier, got an empty string");
        AtLeast(read, "bundleVersion", s.bundleVersion, 0);
        AtLeast(read, "buildVersion", s.buildVersion, 0);
    }
    return result;
}

ConfigResult<UnitConfigGroup> ConfigLoader::ReadUnitConfigGroup(const Json& j, const std::string& file) {
    ConfigResult<UnitConfigGroup> result;
    {
        ConfigReader root(j, file, "", result.issues);
        const Json* list = root.Array("unitConfigs");
        // Holds the ids met so far in this file, so the second of two units with the same id is
        // the one reported.
        std::set<std::string> ids;
        // The test on `list` is part of the loop condition, so a missing list skips the loop and
        // the check after it.
        for (size_t i = 0; list && i < list->size(); ++i) {
            ConfigReader read((*list)[i], file, Item("unitConfigs", i), result.issues);
            UnitConfig u;
            read.Required("id", u.id);
            read.Required("unitName", u.unitName);
            read.Required("unitTemplate", u.unitTemplate);
            read.Required("icon", u.icon);
            read.Required("maxHealth", u.maxHealth);
            read.Required("attackDamage", u.attackDamage);
            read.Required("magicDamage", u.magicDamage);
            read.Required("armor", u.armor);
            read.Required("magicResistance", u.magicResistance);
            read.Required("attackCooldown", u.attackCooldown);
            read.Required("attackRange", u.attackRange);
            read.Required("movementSpeed", u.movementSpeed);
            read.Required("knockBackForce", u.knockBackForce);
            read.Required("impulseForce", u.impulseForce);
            read.Optional("price", u.price);
            read.Optional("swingReach", u.swingReach);
            read.Optional("swingArc", u.swingArc);
            read.Optional("slamRadius", u.slamRadius);
            read.Optional("slamLift", u.slamLift);
            read.Optional("shotSpeed", u.shotSpeed);
            AtLeast(read, "price", u.price, 0, "coins");
            // These members may be left out, so each is checked only when the file gives it; a
            // default is not judged. The first entry spells out std::pair to fix the element type
            // that the braced entries after it are converted to.
            for (auto [name, value] : {std::pair{"swingReach", u.swingReach},
                                       {"swingArc", u.swingArc},
                                       {"slamRadius", u.slamRadius},
                                       {"slamLift", u.slamLift},
                                       {"shotSpeed", u.shotSpeed}})
                if (read.Has(name)) AtLeastFloat(read, name, value, 0.0f, false);
            // Required has already reported a missing id, so only one that is present but empty is
            // an error here.
            if (read.Has("id") && u.id.empty()) read.Error("id", "expected an id, got an empty string");
            // Empty ids stay out of the set, so two units without an id are not reported as
            // duplicates of each other.
            if (!u.id.empty() && !ids.insert(u.id).second)
                read.Error("id", "another unit type already has the id '" + u.id + "'");
            if (read.Has("unitTemplate") && u.unitTemplate.empty())
                read.Error("unitTemplate", "expected a template name, got an empty string");
            // Health and attack range must be above 0, while cooldown and movement speed may be 0.
            // The Has tests keep an absent member from being reported both as missing and as out
            // of range.
            if (read.Has("maxHealth")) AtLeastFloat(read, "maxHealth", u.maxHealth, 0.0f, true);
            if (read.Has("attackCooldown"))
                AtLeastFloat(read, "attackCooldown", u.attackCooldown, 0.0f, false);
            if (read.Has("attackRange")) AtLeastFloat(read, "attackRange", u.attackRange, 0.0f, true);
            if (read.Has("movementSpeed")) AtLeastFloat(read, "movementSpeed", u.movementSpeed, 0.0f, false);
            // A unit with errors is added as well, and reading goes on, so one run reports the
            // problems of all entries.
            result.value.unitConfigs.push_back(std::move(u));
        }
        // An empty list and a missing one are different cases: this message is only for a list
        // that is there but holds nothing.
        if (list && list->empty())
            root.Error("unitConfigs",
                       "needs at least 1 unit type (the arrange-team screen places them), has 0");
    }
    return result;
}

ConfigResult<SoundConfig> ConfigLoader::ReadSoundConfig(const Json& j, const std::string& file) {
    ConfigResult<SoundConfig> result;
    SoundConfig& s = result.value;
    {
        ConfigReader root(j, file, "", result.issues);
        if (const Json* list = root.Array("listBgm")) {
            for (size_t i = 0; i < list->size(); ++i) {
                ConfigReader read((*list)[i], file, Item("listBgm", i), result.issues);
                Bgm bgm;
                read.Required("name", bgm.name);
                read.Required("track", bgm.track);
                s.listBgm.push_back(std::move(bgm));
            }
            bool hasStartMusic = false;
            // The name must match exactly, so a track called "bg" does not count as the start
            // music.
            for (const Bgm& bgm : s.listBgm) hasStartMusic = hasStartMusic || bgm.name == kStartMusic;
            if (!hasStartMusic)
                root.Error("listBgm", std::string("needs a track named \"") + kStartMusic +
                                          "\" (the music started with the gameplay scene)");
        }
        if (const Json* list = root.Array("listSfx")) {
            std::set<TypeSound> seen;
            for (size_t i = 0; i < list->size(); ++i) {
                ConfigReader read((*list)[i], file, Item("listSfx", i), result.issues);
                std::string clip, typeName;
                // Read before the sound type is judged, so an entry that lacks both members has
                // both reported.
                read.Required("audioClip", clip);
                if (!read.Required("typeSound", typeName)) continue;
                const std::optional<TypeSound> type = TypeSoundFromName(typeName);
                // "None" is a name TypeSoundFromName accepts, but it stands for silence and cannot
                // have a clip, so it is refused like an unknown name.
                if (!type || *type == TypeSound::None) {
                    read.Error("typeSound",
                               "expected a sound type (Button, OpenPopup, ClosePopup, Hit1..Hit5, "
                               "Dead1..Dead5, BattleEnd), got \"" +
                                   typeName + "\"");
                    continue;
                }
                // The first entry of a sound type is kept. A second one is an error and is left
                // out of the table, so each type has one clip at most.
                if (!seen.insert(*type).second) {
                    read.Error("typeSound", "another entry already has the sound type " + typeName);
                    continue;
                }
                s.listSfx.emplace_back(std::move(clip), *type);
            }
            // `seen` holds only entries with a valid type, so a misspelt "button" leaves this
            // requirement open and is reported here as well.
            if (!seen.count(TypeSound::Button))
                root.Error("listSfx", "needs a Button entry (the clip of every sound the table lacks)");
        }
        // Optional answers whether a value was read, so the range check is skipped for an absent
        // volume. A volume of 0 is allowed, and -0.5 is an error.
        if (root.Optional("volumeBgm", s.volumeBgm))
            AtLeastFloat(root, "volumeBgm", s.volumeBgm, 0.0f, false);
        if (root.Optional("volumeSfx", s.volumeSfx))
            AtLeastFloat(root, "volumeSfx", s.volumeSfx, 0.0f, false);
    }
    return result;
}

ConfigResult<UiConfig> ConfigLoader::ReadUiConfig(const Json& j, const std::string& file) {
    ConfigResult<UiConfig> result;
    UiConfig& u = result.value;
    {
        ConfigReader root(j, file, "", result.issues);
        if (const Json* list = root.Array("panelInstances")) {
            for (size_t i = 0; i < list->size(); ++i) {
                const Json& item = (*list)[i];
                // The type test must come first, because get_ref throws when the item is not a
                // string.
                if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
                    root.Error(Item("panelInstances", i),
                               std::string("expected a template name, got ") +
                                   (item.is_string() ? "an empty string" : ConfigReader::KindName(item)));
                    // A rejected entry is left out, so later panels move up: from "A", "" and "B"
                    // the result holds A and B, while the message names index 1 of the file.
                    continue;
                }
                u.panelInstances.push_back(item.get<std::string>());
            }
            // Looks at the list in the file, not at the accepted entries, so a list with only bad
            // entries gets just the messages for those entries.
            if (list->empty()) root.Error("panelInstances", "needs at least 1 panel template, has 0");
        }
        root.Optional("screenTemplate", u.screenTemplate);
        root.Optional("popupTemplate", u.popupTemplate);
        root.Optional("buttonTemplate", u.buttonTemplate);
    }
    return result;
}

// Only checks the text and returns no list, as the configuration keeps the names as raw text. It
// therefore parses for itself instead of taking JSON.
ConfigIssues ConfigLoader::CheckNamesList(const std::string& text, const std::string& file) {
    ConfigIssues issues;
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception& e) {
        issues.Error(file + ": not valid JSON: " + e.what());
        return issues;
    }
    {
        ConfigReader root(j, file, "", issues);
        const Json* names = root.Array("names");
        if (names && names->empty())
            root.Error("names", "needs at least 1 name (the leaderboard names its opponents), has 0");
        std::set<std::string> seen;
        // Goes through the whole list, so every bad entry is reported with its index. A repeated
        // name is still usable and only warns; empty strings and other types are errors and do not
        // enter `seen`.
        for (size_t i = 0; names && i < names->size(); ++i) {
            const Json& name = (*names)[i];
            if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
                root.Error(Item("names", i),
                           std::string("expected a name, got ") +
                               (name.is_string() ? "an empty string" : ConfigReader::KindName(name)));
            } else if (!seen.insert(name.get<std::string>()).second) {
                root.Warning(Item("names", i), "\"" + name.get<std::string>() + "\" is listed twice");
            }
        }
    }
    return issues;
}

ConfigResult<ConfigAssets> ConfigLoader::LoadAllFrom(const std::filesystem::path& dir, bool requireTailLine) {
    ConfigResult<ConfigAssets> result;
    ConfigAssets& assets = result.value;
    assets.sourceDir = dir;
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported like a folder that does not exist.
    if (!std::filesystem::is_directory(dir, ec)) {
        result.issues.Error("configuration folder '" + dir.string() + "' does not exist");
        return result;
    }
    // One variable serves all the files in turn. Each block reads it only after ReadJson
    // succeeded, since a failed parse leaves the previous file's content in it. A failed file does
    // not stop the others, so their problems show up in the same run.
    Json j;
    if (ReadJson(dir, ConfigLoader::GameSettingFile, j, result.issues)) {
        auto read = ConfigLoader::ReadGameSetting(j, ConfigLoader::GameSettingFile);
        assets.gameSetting = std::move(read.value);
        result.issues.Merge(read.issues);
    }
    if (ReadJson(dir, ConfigLoader::GameConfigFile, j, result.issues)) {
        // This file supplies only single members of gameCfg, which are set in place. The units and
        // the extra features come from their own files and fill other parts of the same struct.
        ConfigReader read(j, ConfigLoader::GameConfigFile, "", result.issues);
        read.Optional("maxOfflineRemindMinute", assets.gameCfg.maxOfflineRemindMinute);
        // The range is checked only when the member was read. 0 battles is refused, and 1 is the
        // smallest value allowed.
        if (read.Optional("rateAfterBattles", assets.gameCfg.rateAfterBattles) &&
            assets.gameCfg.rateAfterBattles < 1)
            read.Error("rateAfterBattles", "expected a number of battles of at least 1, got " +
                                               std::to_string(assets.gameCfg.rateAfterBattles));
    }
    if (ReadJson(dir, ConfigLoader::UnitsFile, j, result.issues)) {
        auto read = ConfigLoader::ReadUnitConfigGroup(j, ConfigLoader::UnitsFile);
        assets.gameCfg.unitConfigGroup = std::move(read.value);
        result.issues.Merge(read.issues);
    }
    if (ReadJson(dir, ConfigLoader::ExtraFeaturesFile, j, result.issues)) {
        // `requireTailLine` matters for this file alone; the other assets are read in the same way
        // for LoadAll and for Bake.
        auto read = ReadExtraFeatures(j, ConfigLoader::ExtraFeaturesFile, requireTailLine);
        assets.gameCfg.extraFeatureConfig = std::move(read.value);
        result.issues.Merge(read.issues);
    }
    std::string names;
    // The names must come after the extra features: the assignment above replaces the whole
    // extraFeatureConfig, and a nameList set earlier would be lost with it.
    if (ReadText(dir, ConfigLoader::NamesFile, names, result.issues)) {
        // Checked before the text is moved into the configuration, as `names` must not be read
        // after the move.
        result.issues.Merge(ConfigLoader::CheckNamesList(names, ConfigLoader::NamesFile));
        assets.gameCfg.extraFeatureConfig.nameList = std::move(names);
    }
    if (ReadJson(dir, ConfigLoader::SoundFile, j, result.issues)) {
        auto read = ConfigLoader::ReadSoundConfig(j, ConfigLoader::SoundFile);
        assets.audioCfg = std::move(read.value);
        result.issues.Merge(read.issues);
    }
    if (ReadJson(dir, ConfigLoader::UiFile, j, result.issues)) {
        auto read = ConfigLoader::ReadUiConfig(j, ConfigLoader::UiFile);
        assets.uiConfig = std::move(read.value);
        result.issues.Merge(read.issues);
    }
    return result;
}

ConfigResult<ConfigAssets> ConfigLoader::LoadAll(const std::filesystem::path& dir) {
    return LoadAllFrom(dir, true);
}

ConfigIssues ConfigLoader::Check(const std::filesystem::path& dir) {
    ConfigResult<ConfigAssets> loaded = LoadAll(dir);
    ConfigIssues issues = loaded.issues;
    // A comparison makes sense only for a configuration that loaded without errors: by then the
    // curve has at least two keys and falling scores, which the tail line needs.
    if (!loaded.Ok()) return issues;

    const ExtraFeatureConfig& stored = loaded.value.gameCfg.extraFeatureConfig;
    // OnValidate changes the object it is called on, so it works on a copy and the stored values
    // stay available for the comparison.
    ExtraFeatureConfig baked = stored;
    baked.OnValidate();
    const std::string where = std::string(ExtraFeaturesFile) + ": ";
    const auto& storedKeys = stored.rankToScoreCurve.Keys();
    const auto& bakedKeys = baked.rankToScoreCurve.Keys();
    // One index walks both lists, which relies on OnValidate keeping the number and the order of
    // the keys.
    for (size_t i = 0; i < storedKeys.size(); ++i) {
        if (!Near(storedKeys[i].inTangent, bakedKeys[i].inTangent) ||
            !Near(storedKeys[i].outTangent, bakedKeys[i].outTangent)) {
            issues.Error(where + "rankToScoreCurve: the key at rank " +
                         eng::JsonText::FormatFloat(storedKeys[i].time) +
                         " is not piecewise linear (run `battle-sandbox config bake`)");
            // One message is enough, because a single bake rewrites the tangents of all keys.
            break;
        }
    }
    // Slope and intercept are reported together, since both describe the same line and are baked
    // together. Near absorbs the small differences of float arithmetic.
    if (!Near(stored.TailSlope(), baked.TailSlope()) ||
        !Near(stored.TailIntercept(), baked.TailIntercept())) {
        issues.Error(where + "a, b: the stored tail line (" + eng::JsonText::FormatFloat(stored.TailSlope()) +
                     ", " + eng::JsonText::FormatFloat(stored.TailIntercept()) +
                     ") does not match the curve (" + eng::JsonText::FormatFloat(baked.TailSlope()) + ", " +
                     eng::JsonText::FormatFloat(baked.TailIntercept()) +
                     "); run `battle-sandbox config bake`");
    }
    return issues;
}

ConfigIssues ConfigLoader::Bake(const std::filesystem::path& dir) {
    // Loaded without requiring the tail line, as this is the step that produces it. The other
    // rules still hold, and an error in any asset of the folder stops the bake.
    ConfigResult<ConfigAssets> loaded = LoadAllFrom(dir, false);
    ConfigIssues issues = loaded.issues;
    Json raw;
    // The file is read a second time as plain JSON because the typed configuration holds only the
    // members it knows; writing from that alone would drop the rest.
    if (!loaded.Ok() || !ReadJson(dir, ExtraFeaturesFile, raw, issues)) return issues;

    ExtraFeatureConfig config = loaded.value.gameCfg.extraFeatureConfig;
    // Returns before anything is written, so the file on disk stays as it was.
    if (!config.OnValidate()) {
        issues.Error(std::string(ExtraFeaturesFile) + ": rankToScoreCurve: cannot compute the tail line");
        return issues;
    }
    Json keys = Json::array();
    // Written from the curve, so the keys come out in its order even if the file listed them
    // differently, and each gets both tangents even if they were left out.
    for (const eng::Keyframe& key : config.rankToScoreCurve.Keys()) {
        keys.push_back(Json{{"time", key.time},
                            {"value", key.value},
                            {"inTangent", key.inTangent},
                            {"outTangent", key.outTangent}});
    }
    // Only "keys" is replaced, so other members of the curve object are kept.
    raw["rankToScoreCurve"]["keys"] = std::move(keys);
    raw["a"] = config.TailSlope();
    raw["b"] = config.TailIntercept();

    // Declared order first, then whatever else the file holds (already warned about).
    Json ordered = Json::object();
    // Optional members that the file lacks are skipped rather than written as null. A file holding
    // b, x and a, in that order, comes out as a, b, x.
    for (const char* key : kExtraFeatureKeys)
        if (raw.contains(key)) ordered[key] = raw[key];
    for (const auto& item : raw.items())
        if (!ordered.contains(item.key())) ordered[item.key()] = item.value();

    // The write is the last step, after every check and computation has succeeded. An empty string
    // means it worked; otherwise the text is added to the issues under the file's name.
    const std::string error =
        eng::AtomicFile::Write(dir / ExtraFeaturesFile, eng::JsonText::DumpPretty(ordered) + "\n");
    if (!error.empty()) issues.Error(std::string(ExtraFeaturesFile) + ": " + error);
    return issues;
}
