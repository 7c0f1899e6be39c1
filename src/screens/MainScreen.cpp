/*
 * Runs the title screen and the slow camera turn behind it. Appearing saves the camera pivot's
 * rotation and starts the turn, Update advances it, and StopCircling puts the saved rotation back.
 * StartGame and OnDisappear both go through StopCircling, and whichever comes first does the work.
 */
#include "screens/MainScreen.h"

#include "battle/UnitController.h"
#include "camera/CameraController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/GameManager.h"
#include "popups/PopupNoInternet.h"
#include "popups/PopupQuit.h"
#include "popups/PopupSetting.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/TeamsReadyGate.h"
#include "ui/AudioAssistant.h"

void MainScreen::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    const CameraController* camera = CameraController::Instance();
    if (const eng::Transform* pivot = camera ? camera->cameraFollow.Get() : nullptr) {
        // Saved only when the turn starts: a second appearance while circling would otherwise save
        // a pivot that has already turned.
        if (!_circling) _pivotRotation = pivot->GetRotation();
        _circling = true;
    }
}

void MainScreen::Update() {
    if (!_circling) return;
    if (CameraController* camera = CameraController::Instance())
        camera->Rotate(kCircleDegreesPerSecond * eng::Time::UnscaledDeltaTime());
}

void MainScreen::StopCircling() {
    if (!_circling) return;
    // Cleared so that an OnDisappear after StartGame can't write the old rotation over one the
    // next screen has set.
    _circling = false;
    const CameraController* camera = CameraController::Instance();
    if (eng::Transform* pivot = camera ? camera->cameraFollow.Get() : nullptr)
        pivot->SetRotation(_pivotRotation);
}

void MainScreen::OnDisappear() {
    StopCircling();
    ConcretePanel::OnDisappear();
}

void MainScreen::StartGame() {
    AudioAssistant::Shot(TypeSound::Button);
    if (!GameManager::NetworkAvailable()) {
        PopupNoInternet::Show();
        return;
    }
    StopCircling();
    // A field with an empty side is arranged first. With both teams the battle starts the
    // arrange-team screen's way, so it is recorded for WATCH AGAIN and the statistics.
    ArrangeTeamScreen* arrange = ArrangeTeamScreen::Show();
    if (arrange && UnitController::Instance() && TeamsReadyGate::TeamsReady()) arrange->StartBattle();
}

void MainScreen::ShowSetting() {
    AudioAssistant::Shot(TypeSound::Button);
    PopupSetting::Show();
}

void MainScreen::OnBack() { PopupQuit::Show(); }
