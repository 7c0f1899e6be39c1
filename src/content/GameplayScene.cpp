#include "content/GameplayScene.h"

#include "battle/HitController.h"
#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "content/BootScenes.h"
#include "content/PhysicsLayers.h"
#include "content/UnitTemplates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ConfigManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/UnitConfig.h"

namespace {
// Places a few units of both teams and, after a moment, knocks one of them down.
class ShowcaseDirector : public eng::Behaviour {
public:
    void Start() override { StartRoutine(Show()); }

private:
    eng::Routine Show() {
        UnitController* controller = UnitController::Instance();
        const ConfigAssets* assets = ConfigManager::Assets();
        if (!controller || !assets || assets->gameCfg.unitConfigGroup.unitConfigs.size() < 2) co_return;
        const auto& types = assets->gameCfg.unitConfigGroup.unitConfigs;
        eng::Ref<Unit> victim;
        for (int i = 0; i < 4; ++i) {
            for (int side = 0; side < 2; ++side) {
                glm::vec3 p = (side == 0 ? Battlefield::kBlueZoneCenter : Battlefield::kRedZoneCenter) +
                              glm::vec3(-4.5f + 3.0f * i, 0, side == 0 ? 1.5f : -1.5f);
                p.y = Battlefield::GroundHeight(p.x, p.z);
                controller->SpawnUnit(types[(i + side) % 2], p);
            }
        }
        if (!controller->RedUnits().empty()) victim = controller->RedUnits()[1];
        co_await eng::WaitForSeconds{1.5f};
        if (Unit* u = victim.Get()) {
            bool dead = false;
            u->GetHit(10000, 0, dead);
            for (const auto& b : u->GetComponent<HitController>()->hitBodyParts)
                if (b) b->AddForce(glm::vec3(0, 1.5f, 3.0f) * b->mass, eng::ForceMode::Impulse);
        }
    }
};
} // namespace

void GameplayScene::Install() { BootScenes::SetGameplaySceneBuilder(&GameplayScene::Build); }

void GameplayScene::Build(eng::Scene&) {
    ApplyProjectPhysicsSettings();
    UnitTemplates::Register();
    BuildBattlefield();
    eng::GameObject::Create("Showcase").AddComponent<ShowcaseDirector>();
}
