/*
 * Checks the path from installed configuration assets to the manager that serves them. LoadAssets
 * or InstallAssets puts the assets into static state, and the manager obtained once a world exists
 * carries their values in its own fields. Assets therefore have to be in place before the manager
 * is first requested, and each test installs its own. The name lookup and the template validation
 * are then tested through that manager.
 */
#include "game/ConfigManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "foundation/Utils.h"
#include "game/ConfigLoader.h"
#include "game/GameTestSupport.h"

namespace {

const std::filesystem::path kShippedConfig = std::filesystem::path(BS_TEST_DIR) / ".." / "assets" / "config";

// Assets with two unit types and a three-name list.
ConfigAssets SmallAssets() {
    // Built in code without going through the loader. Fields that are not set here, such as the
    // ranged unit's health, keep the defaults of their types.
    ConfigAssets assets;
    UnitConfig melee;
    melee.id = "melee";
    melee.unitTemplate = "H8Test.MeleeUnit";
    melee.maxHealth = 120;
    UnitConfig ranged;
    ranged.id = "ranged";
    ranged.unitTemplate = "H8Test.RangedUnit";
    assets.gameCfg.unitConfigGroup.unitConfigs = {melee, ranged};
    // Three names are enough to show the wrap-around: a rank of 4 must lead back into the list.
    assets.gameCfg.extraFeatureConfig.nameList = R"({"names":["Ann","Bo","Cy"]})";
    assets.gameCfg.extraFeatureConfig.freeSpinInterval = 3600;
    assets.uiConfig.panelInstances = {"H8Test.MainScreen"};
    assets.audioCfg.listSfx.emplace_back("click", TypeSound::Button);
    return assets;
}

TEST(ConfigManagerTest, LoadedAssetsReachEveryManagerAndTheNamesList) {
    ASSERT_TRUE(ConfigManager::LoadAssets(kShippedConfig).Ok());
    ASSERT_NE(ConfigManager::Assets(), nullptr);
    eng::World world;
    ConfigManager* manager = Singleton<ConfigManager>::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameCfg.unitConfigGroup.unitConfigs.size(),
              ConfigManager::Assets()->gameCfg.unitConfigGroup.unitConfigs.size());
    EXPECT_EQ(manager->gameCfg.extraFeatureConfig.freeSpinInterval,
              ConfigManager::Assets()->gameCfg.extraFeatureConfig.freeSpinInterval);

    const auto names = nlohmann::json::parse(manager->gameCfg.extraFeatureConfig.nameList)["names"];
    // The rank is used modulo the number of names, so rank 1 gives the entry at index 1, and a
    // rank equal to the list size gives index 0.
    EXPECT_EQ(Utils::GetNameByRank(1), names[1].get<std::string>());
    EXPECT_EQ(Utils::GetNameByRank(static_cast<int>(names.size())), names[0].get<std::string>());
}

TEST(ConfigManagerTest, InstalledAssetsAreCopiedWhenTheManagerIsCreated) {
    ConfigManager::InstallAssets(SmallAssets());
    eng::World world;
    ConfigManager* manager = Singleton<ConfigManager>::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameCfg.extraFeatureConfig.freeSpinInterval, 3600);
    // 4 modulo 3 is 1, the index of "Bo".
    EXPECT_EQ(Utils::GetNameByRank(4), "Bo");
    // The list has an entry for Button only. A sound type without an entry still gets a usable
    // clip name instead of null.
    EXPECT_EQ(*manager->audioCfg.GetAudio(TypeSound::Hit5), "click");
}

TEST(ConfigManagerTest, ValidateTemplatesNamesEveryTemplateNobodyRegistered) {
    ConfigManager::InstallAssets(SmallAssets());
    eng::World world;
    ConfigManager* manager = Singleton<ConfigManager>::Instance();
    ASSERT_NE(manager, nullptr);
    // The names of the ranged unit and the screen must still be unregistered at this point, since
    // the count of two errors depends on it.
    eng::TemplateRegistry::Register("H8Test.MeleeUnit", [](eng::GameObject&) {});

    // Has to exist before GetUnitTemplate is called below, because the failed lookup for the
    // ranged unit is expected to log an error as well as return null.
    gametest::LogCapture log;
    const ConfigIssues issues = manager->ValidateTemplates();
    ASSERT_EQ(issues.errors.size(), 2u) << issues.Report();
    EXPECT_TRUE(gametest::LogCapture::Has(
        issues.errors, {"units.json: unitConfigs[1].unitTemplate", "H8Test.RangedUnit", "ranged"}));
    EXPECT_TRUE(
        gametest::LogCapture::Has(issues.errors, {"ui.json: panelInstances[0]", "H8Test.MainScreen"}));

    const UnitConfigGroup& units = manager->gameCfg.unitConfigGroup;
    EXPECT_NE(units.Find("melee")->GetUnitTemplate(), nullptr);
    EXPECT_EQ(units.Find("ranged")->GetUnitTemplate(), nullptr);
    EXPECT_TRUE(gametest::LogCapture::Has(log.errors, {"unit type 'ranged'", "H8Test.RangedUnit"}));

    // Validation looks at the registry at the time of the call, so the same manager passes once
    // the remaining two names are registered.
    eng::TemplateRegistry::Register("H8Test.RangedUnit", [](eng::GameObject&) {});
    eng::TemplateRegistry::Register("H8Test.MainScreen", [](eng::GameObject&) {});
    EXPECT_TRUE(manager->ValidateTemplates().Ok());
}

} // namespace
