#pragma once
// Reads the configuration assets from their JSON files, strictly: an unknown key is a
// warning naming the file and key; a missing or mistyped required value, or a list too
// short for the feature that reads it, is an error naming the file, field and expectation.
//
// Files of a configuration folder:
//   game_setting.json    ZelGameSetting
//   game.json            GameConfig (maxOfflineRemindMinute)
//   units.json           UnitConfigGroup
//   extra_features.json  ExtraFeatureConfig (with its tiers, curve and stored tail line)
//   names.json           the names asset, kept as text in ExtraFeatureConfig::nameList
//   sound.json           SoundConfig
//   ui.json              UiConfig
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/ConfigAssets.h"
#include "game/ConfigResult.h"

class ConfigLoader {
public:
    static constexpr const char* GameSettingFile = "game_setting.json";
    static constexpr const char* GameConfigFile = "game.json";
    static constexpr const char* UnitsFile = "units.json";
    static constexpr const char* ExtraFeaturesFile = "extra_features.json";
    static constexpr const char* NamesFile = "names.json";
    static constexpr const char* SoundFile = "sound.json";
    static constexpr const char* UiFile = "ui.json";

    // Every asset of `dir`. Issues are returned, not logged.
    static ConfigResult<ConfigAssets> LoadAll(const std::filesystem::path& dir);

    // The editor's checks on top of LoadAll: the stored curve is piecewise linear and the
    // stored tail line matches it (else "run config bake").
    static ConfigIssues Check(const std::filesystem::path& dir);

    // The editor's save step: loads and validates every asset, then runs
    // ExtraFeatureConfig::OnValidate and rewrites extra_features.json with the linear
    // tangents and the computed tail line (other members keep their order and values).
    // Nothing is written when any asset has an error. The write is atomic.
    static ConfigIssues Bake(const std::filesystem::path& dir);

    // Single assets from JSON values; `file` names the source in messages.
    static ConfigResult<ZelGameSetting> ReadGameSetting(const nlohmann::ordered_json& j,
                                                        const std::string& file);
    static ConfigResult<UnitConfigGroup> ReadUnitConfigGroup(const nlohmann::ordered_json& j,
                                                             const std::string& file);
    static ConfigResult<ExtraFeatureConfig> ReadExtraFeatureConfig(const nlohmann::ordered_json& j,
                                                                   const std::string& file);
    static ConfigResult<SoundConfig> ReadSoundConfig(const nlohmann::ordered_json& j,
                                                     const std::string& file);
    static ConfigResult<UiConfig> ReadUiConfig(const nlohmann::ordered_json& j, const std::string& file);
    // The names asset's text, checked to be an object whose "names" is a non-empty array of
    // non-empty strings.
    static ConfigIssues CheckNamesList(const std::string& text, const std::string& file);

private:
    // Without `requireTailLine` the stored a and b may be absent (bake computes them).
    static ConfigResult<ExtraFeatureConfig> ReadExtraFeatures(const nlohmann::ordered_json& j,
                                                              const std::string& file, bool requireTailLine);
    static ConfigResult<ConfigAssets> LoadAllFrom(const std::filesystem::path& dir, bool requireTailLine);
};
