/*
 * Keeps one installed set of configuration assets for the process and gives each ConfigManager its
 * own copy. LoadAssets runs ConfigLoader, logs the issues and installs the result only when there
 * are no errors; Awake then copies the installed assets into the manager's fields, loading them
 * first if needed. Utils gets its names through NamesAsset, which reads the manager's copy and not
 * the installed one.
 */
#include "game/ConfigManager.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/platform/AssetPath.h"
#include "foundation/Utils.h"
#include "game/ConfigLoader.h"

namespace {

// A function-local static is built on first use, so it is ready however early start-up code asks
// for it. Empty means that nothing has been installed yet.
std::optional<ConfigAssets>& Installed() {
    static std::optional<ConfigAssets> assets;
    return assets;
}

void LogIssues(const ConfigIssues& issues) {
    for (const std::string& warning : issues.warnings) eng::Log::Warning(warning);
    for (const std::string& error : issues.errors) eng::Log::Error(error);
}

// The names asset of the live configuration manager.
const std::string* NamesAsset() {
    // The manager is looked up on each call, so no pointer to a destroyed one is kept here. An
    // empty list counts as no asset.
    if (!eng::World::HasCurrent()) return nullptr;
    ConfigManager* manager = Singleton<ConfigManager>::Instance();
    if (!manager || manager->gameCfg.extraFeatureConfig.nameList.empty()) return nullptr;
    return &manager->gameCfg.extraFeatureConfig.nameList;
}

} // namespace

ConfigIssues ConfigManager::LoadAssets(const std::filesystem::path& dir) {
    ConfigResult<ConfigAssets> loaded = ConfigLoader::LoadAll(dir);
    LogIssues(loaded.issues);
    if (loaded.Ok()) {
        // Warnings alone do not prevent the install. After errors, assets from an earlier load
        // stay in place.
        InstallAssets(std::move(loaded.value));
        eng::Log::Info("configuration read from '" + dir.string() + "'");
    }
    return loaded.issues;
}

ConfigIssues ConfigManager::LoadAssets() {
    const std::filesystem::path dir = eng::AssetPath::ConfigDir();
    if (dir.empty()) {
        ConfigIssues issues;
        issues.Error("configuration not loaded: " + eng::AssetPath::Root().error);
        LogIssues(issues);
        return issues;
    }
    return LoadAssets(dir);
}

void ConfigManager::InstallAssets(ConfigAssets assets) {
    Installed() = std::move(assets);
    Utils::SetNameListProvider(NamesAsset);
}

const ConfigAssets* ConfigManager::Assets() {
    const std::optional<ConfigAssets>& assets = Installed();
    return assets ? &*assets : nullptr;
}

// Checks this manager's own fields, not the installed assets, so it has to run after Awake has
// filled them.
ConfigIssues ConfigManager::ValidateTemplates() const {
    ConfigIssues issues;
    const auto& units = gameCfg.unitConfigGroup.unitConfigs;
    for (size_t i = 0; i < units.size(); ++i) {
        if (!eng::TemplateRegistry::Find(units[i].unitTemplate)) {
            issues.Error(std::string(ConfigLoader::UnitsFile) + ": unitConfigs[" + std::to_string(i) +
                         "].unitTemplate: no template named '" + units[i].unitTemplate +
                         "' is registered (unit type '" + units[i].id + "')");
        }
    }
    for (size_t i = 0; i < uiConfig.panelInstances.size(); ++i) {
        if (!eng::TemplateRegistry::Find(uiConfig.panelInstances[i])) {
            issues.Error(std::string(ConfigLoader::UiFile) + ": panelInstances[" + std::to_string(i) +
                         "]: no template named '" + uiConfig.panelInstances[i] + "' is registered");
        }
    }
    LogIssues(issues);
    return issues;
}

void ConfigManager::Awake() {
    Singleton<ConfigManager>::Awake();
    if (!Assets() && !LoadAssets().Ok()) eng::Log::Error("configuration unusable; the defaults are used");
    // Asked again because the load above may just have installed them.
    if (const ConfigAssets* assets = Assets()) {
        audioCfg = assets->audioCfg;
        gameCfg = assets->gameCfg;
        uiConfig = assets->uiConfig;
    }
    Utils::SetNameListProvider(NamesAsset);
}
