/*
 * Decides when popups are put in the panel manager's queue, from flags kept for the run, the
 * stored FlowFlags and the player record. OnBattleFinished marks a battle, and the next
 * OnArrangeTeamShown uses up that mark when it asks RateDue. The tutorial is queued ahead of the
 * rate popup.
 */
#include "popups/GameFlow.h"

#include <functional>
#include <utility>

#include "game/ConfigManager.h"
#include "game/FlowFlags.h"
#include "game/GameManager.h"
#include "popups/PopupConsent.h"
#include "popups/PopupRate.h"
#include "popups/PopupTutorial.h"
#include "ui/GUIManager.h"

namespace {
struct RunState {
    bool rateAsked = false;
    bool tutorialQueued = false;
    bool battleSinceLastScreen = false;
};
RunState& Run() {
    static RunState state;
    return state;
}

void Queue(std::function<void()> open) {
    if (GUIManager* gui = GUIManager::Instance()) gui->AddPopupQueue(std::move(open));
}

// Opens the tutorial unless the player has closed it meanwhile. An action that opens nothing
// would hold up the queue until some panel closes, so the queue is checked again then.
void OpenTutorialIfUnseen() {
    // Cleared before trying to open, so a later arrange-team screen can queue the tutorial again
    // if it does not appear now.
    Run().tutorialQueued = false;
    if (!FlowFlags::Load().tutorialSeen && PopupTutorial::Show()) return;
    if (GUIManager* gui = GUIManager::Instance()) gui->CheckPopupQueue();
}
} // namespace

void GameFlow::QueueStartupPopups() {
    const GameManager* gm = GameManager::Instance();
    if (gm && !gm->data.user.isConsentUpdated) Queue([] { PopupConsent::Show(nullptr); });
}

void GameFlow::OnArrangeTeamShown() {
    RunState& run = Run();
    const bool battle = run.battleSinceLastScreen;
    // Cleared before the early return below, so one battle counts for a single screen.
    run.battleSinceLastScreen = false;
    const FlowFlags flags = FlowFlags::Load();
    // Seen, waiting in the queue or already open: each rules out a second tutorial entry.
    if (!flags.tutorialSeen && !run.tutorialQueued && !PopupTutorial::Instance()) {
        run.tutorialQueued = true;
        Queue(OpenTutorialIfUnseen);
    }

    const GameManager* gm = GameManager::Instance();
    const ConfigManager* config = ConfigManager::Instance();
    if (!gm || !config) return;
    if (RateDue(gm->data.user.rated, run.rateAsked, battle, flags.finishedBattles,
                config->gameCfg.rateAfterBattles)) {
        run.rateAsked = true;
        Queue([] { PopupRate::Show(); });
    }
}

void GameFlow::OnBattleFinished() {
    FlowFlags::CountFinishedBattle();
    Run().battleSinceLastScreen = true;
}

bool GameFlow::RateDue(bool rated, bool askedThisRun, bool battleSinceLastScreen, int finishedBattles,
                       int rateAfterBattles) {
    // With rateAfterBattles 3, two finished battles are too few and the third makes it due,
    // provided the other conditions hold.
    return !rated && !askedThisRun && battleSinceLastScreen && finishedBattles >= rateAfterBattles;
}

void GameFlow::ResetRun() { Run() = RunState{}; }
