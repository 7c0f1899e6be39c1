/*
 * Fills the gameplay scene when the boot code calls the builder that Install hands over. Build
 * lays the battlefield and passes it straight to AddCameraRig, which sets the opening view and
 * gives the controller its limits.
 */
#include "content/GameplayScene.h"

#include "camera/CameraController.h"
#include "content/Battlefield.h"
#include "content/BootScenes.h"
#include "content/CameraGestures.h"
#include "content/PhysicsLayers.h"
#include "content/UnitPortraits.h"
#include "content/UnitTemplates.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "game/ConfigManager.h"
#include "rewards/BattleRewards.h"

void GameplayScene::Install() { BootScenes::SetGameplaySceneBuilder(&GameplayScene::Build); }

void GameplayScene::Build(eng::Scene&) {
    // Physics settings and unit templates come first, ahead of the battlefield and of the
    // portraits made from the unit configurations.
    ApplyProjectPhysicsSettings();
    UnitTemplates::Register();
    AddCameraRig(BuildBattlefield());
    eng::GameObject::Create("Battle Rewards").AddComponent<BattleRewards>();
    if (const ConfigManager* config = ConfigManager::Instance())
        UnitPortraits::Ensure(config->gameCfg.unitConfigGroup.unitConfigs);
}

void GameplayScene::AddCameraRig(const Battlefield& field) {
    // Without a camera or a pivot there is nothing to steer, so no controller is added.
    if (!field.freeCamera || !field.cameraPivot) return;
    field.cameraPivot->SetPosition({0, 0, kPivotStartZ});
    field.freeCamera->thirdPersonFollow.pitch = kFreeCameraPitch;
    field.freeCamera->thirdPersonFollow.cameraDistance = kStartDistance;
    // Must follow the pivot, pitch and distance above, so that the camera jumps to the finished
    // opening view.
    field.freeCamera->SnapToTarget();
    const float fieldOfView = field.freeCamera->fieldOfView;
    eng::GameObject::Create("Camera Controller").AddComponent<CameraController>([&](CameraController& c) {
        // Worked out for the closest zoom, 12, not for the opening distance of 52.5.
        c.dragSpeed = CameraGestures::DragSpeedFor(fieldOfView, kMinCameraDistance);
        c.cameraFollow = field.cameraPivot;
        c.vCam = field.freeCamera;
        c.minX = kPivotMinX;
        c.maxX = kPivotMaxX;
        c.minZ = kPivotMinZ;
        c.maxZ = kPivotMaxZ;
        c.minCameraDistance = kMinCameraDistance;
        c.maxCameraDistance = kMaxCameraDistance;
        c.battleCameraDistance = kBattleDistance;
        c.battleCameraPitch = kBattlePitch;
        c.battlePivotPosition = {0, 0, kBattlePivotZ};
    });
}
