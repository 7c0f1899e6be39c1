/*
 * Supplies the callbacks that carry start-up from the loaded record to the first playable screen.
 * The first-frame hook passes OnGameplayReady to the scene loader, so the popups, the screen and
 * the music wait for the gameplay scene.
 */
#include "content/GameStartup.h"

#include "game/SceneIndex.h"
#include "popups/GameFlow.h"
#include "rewards/RewardStartup.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/LoadingManager.h"
#include "ui/AudioAssistant.h"
#include "ui/GUIManager.h"

GameManager::StartupHooks GameStartup::Hooks() {
    GameManager::StartupHooks hooks;
    // Each hook looks up its manager when it runs, so the managers need not exist yet when Hooks
    // is called.
    hooks.recordLoaded = [] {
        if (GUIManager* gui = GUIManager::Instance()) gui->Init();
    };
    hooks.firstFrame = [] {
        if (LoadingManager* loader = LoadingManager::Instance())
            loader->LoadScene(SceneIndex::Gameplay, OnGameplayReady, false);
    };
    return hooks;
}

void GameStartup::OnGameplayReady() {
    GameFlow::QueueStartupPopups();
    // After the consent popup (queued first when it is due): the offline reward, the calendar.
    RewardStartup::QueuePopups();
    ArrangeTeamScreen::Show();
    if (AudioAssistant* audio = AudioAssistant::Instance()) audio->PlayMusic("Bg", 0.3f, 0);
}
