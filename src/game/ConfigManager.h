#pragma once
// The app-wide holder of the configuration assets. Components reach it through
// ZelBehaviour::Cfg or Singleton<ConfigManager>::Instance; its fields are read-only at run time.
//
// Start-up: LoadAssets reads every asset once, strictly, and installs them; each
// ConfigManager created afterwards copies the installed assets in Awake. Once the battle's
// and the interface's templates are registered, ValidateTemplates reports any template
// the configuration names but nobody registered.
#include <filesystem>
#include <memory>

#include "foundation/Singleton.h"
#include "game/ConfigAssets.h"
#include "game/ConfigResult.h"

class ConfigManager : public Singleton<ConfigManager> {
public:
    SoundConfig audioCfg;
    GameConfig gameCfg;
    UiConfig uiConfig;

    // Reads every asset of `dir` (see ConfigLoader) and, when nothing is wrong, installs
    // them for the run and makes the names asset the source of Utils' generated names.
    // Issues are logged; on errors nothing is installed and start-up must stop.
    static ConfigIssues LoadAssets(const std::filesystem::path& dir);
    // LoadAssets from the game's own configuration folder (eng::AssetPath::ConfigDir); a
    // missing assets folder is an error too. The start-up step: stop when it is not Ok().
    static ConfigIssues LoadAssets();
    // Installs already loaded assets (tests, tools). Existing ConfigManagers keep theirs.
    static void InstallAssets(ConfigAssets assets);
    // The installed assets, or null before LoadAssets/InstallAssets succeeded.
    static const ConfigAssets* Assets();

    // Checks every template name of the configuration (unit templates, panel templates)
    // against eng::TemplateRegistry; one error per missing template.
    ConfigIssues ValidateTemplates() const;

    // Copies the installed assets into the fields, loading them from the default asset
    // folder (eng::AssetPath) first if none were installed; a failed load is logged as an
    // error and leaves the fields at their defaults. Also installs the names provider.
    void Awake() override;
};
