// Fuzzes the configuration loader: the input replaces one file of a copy of the shipped
// configuration folder (the file whose members it carries, or one picked by its length when
// it carries none), and the whole folder goes through ConfigLoader::LoadAll, so the input
// meets that asset's reader after the same file reading and JSON parsing as at start-up.
// Properties:
//   - every issue names the replaced file (the shipped ones are clean);
//   - a folder that loads is accepted by Bake, after which it still loads and passes Check
//     (the editor's save step leaves a folder the game starts with);
//   - whenever Bake accepts extra_features.json, the baked folder loads and passes Check.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/platform/AssetPath.h"
#include "game/ConfigLoader.h"

namespace {

struct Asset {
    const char* file;
    std::vector<const char*> members; // members that only this file has
};

const std::array<Asset, 7>& Assets() {
    static const std::array<Asset, 7> assets = {{
        {ConfigLoader::UnitsFile, {"unitConfigs"}},
        {ConfigLoader::SoundFile, {"listBgm", "listSfx", "volumeBgm", "volumeSfx"}},
        {ConfigLoader::UiFile, {"panelInstances", "screenTemplate", "popupTemplate", "buttonTemplate"}},
        {ConfigLoader::NamesFile, {"names"}},
        {ConfigLoader::ExtraFeaturesFile,
         {"onlineRewardInterval", "tierConfigs", "rankToScoreCurve", "a", "b"}},
        {ConfigLoader::GameConfigFile, {"maxOfflineRemindMinute"}},
        {ConfigLoader::GameSettingFile, {"packageName", "gameName", "gameVersion", "bundleVersion"}},
    }};
    return assets;
}

// The shipped text of every asset, read once. The names list is cut to its first few names:
// it is long, every input would parse it again, and it is fuzzed on its own as an input.
const std::array<std::string, 7>& Shipped() {
    static const std::array<std::string, 7> texts = [] {
        std::array<std::string, 7> t;
        const std::filesystem::path dir = eng::AssetPath::ConfigDir();
        for (size_t i = 0; i < t.size(); ++i) {
            t[i] = fuzz::ReadFile(dir / Assets()[i].file);
            FUZZ_CHECK(!t[i].empty());
            if (std::string(Assets()[i].file) == ConfigLoader::NamesFile) {
                nlohmann::ordered_json names = nlohmann::ordered_json::parse(t[i]);
                names["names"].erase(names["names"].begin() + std::min<ptrdiff_t>(3, names["names"].size()),
                                     names["names"].end());
                t[i] = names.dump();
            }
        }
        return t;
    }();
    return texts;
}

size_t SlotOf(const std::string& text) {
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_object())
        for (size_t i = 0; i < Assets().size(); ++i)
            for (const char* member : Assets()[i].members)
                if (j.contains(member)) return i;
    return text.size() % Assets().size();
}

void CheckEveryIssueNames(const ConfigIssues& issues, const char* file) {
    const std::string prefix = std::string(file) + ": ";
    for (const auto* list : {&issues.errors, &issues.warnings})
        for (const std::string& message : *list) {
            if (message.rfind(prefix, 0) != 0) std::fprintf(stderr, "message: %s\n", message.c_str());
            FUZZ_CHECK(message.rfind(prefix, 0) == 0);
        }
}

void CheckLoadsClean(const std::filesystem::path& dir) {
    const ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(dir);
    if (!loaded.Ok()) std::fprintf(stderr, "%s", loaded.issues.Report().c_str());
    FUZZ_CHECK(loaded.Ok());
    const ConfigIssues checked = ConfigLoader::Check(dir);
    if (!checked.Ok()) std::fprintf(stderr, "%s", checked.Report().c_str());
    FUZZ_CHECK(checked.Ok());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    (void)Shipped();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t slot = SlotOf(text);
    const char* file = Assets()[slot].file;

    fuzz::ClearScratch();
    const std::filesystem::path dir = fuzz::ScratchDir() / "config";
    std::filesystem::create_directories(dir);
    for (size_t i = 0; i < Assets().size(); ++i)
        fuzz::WriteFile(dir / Assets()[i].file, i == slot ? text : Shipped()[i]);

    const ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(dir);
    CheckEveryIssueNames(loaded.issues, file);
    if (loaded.Ok()) CheckEveryIssueNames(ConfigLoader::Check(dir), file);

    if (loaded.Ok() || std::string(file) == ConfigLoader::ExtraFeaturesFile) {
        const ConfigIssues baked = ConfigLoader::Bake(dir);
        CheckEveryIssueNames(baked, file);
        if (loaded.Ok()) FUZZ_CHECK(baked.Ok());
        if (baked.Ok()) CheckLoadsClean(dir);
    }
    return 0;
}
