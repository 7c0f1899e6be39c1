#include "screens/MainScreen.h"

#include <memory>

#include "battle/UnitController.h"
#include "game/GameManager.h"
#include "popups/PopupNoInternet.h"
#include "popups/PopupQuit.h"
#include "popups/PopupSetting.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/PlayScreen.h"
#include "screens/TeamsReadyGate.h"
#include "ui/AudioAssistant.h"

void MainScreen::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
}

void MainScreen::StartGame() {
    AudioAssistant::Shot(TypeSound::Button);
    if (!GameManager::NetworkAvailable()) {
        PopupNoInternet::Show();
        return;
    }
    UnitController* controller = UnitController::Instance();
    if (!controller || !TeamsReadyGate::TeamsReady()) {
        ArrangeTeamScreen::Show();
        return;
    }
    // As the arrange-team screen starts a battle: navigation first, so the camera gestures
    // run during the fight.
    controller->ChangeState(std::make_unique<UCNavigateState>(controller));
    controller->StartBattle();
    PlayScreen::Show();
}

void MainScreen::ShowSetting() {
    AudioAssistant::Shot(TypeSound::Button);
    PopupSetting::Show();
}

void MainScreen::OnBack() { PopupQuit::Show(); }
