/*
 * Drives a battle's screen from the spectate bar to the result and the rematch. Each appearance
 * rebuilds the bar through Init and listens to the hub; the button callbacks then switch between
 * the gestures and the spectating controls, and End raises the result. Restart and FightAgain both
 * reload the gameplay scene and leave the rest of their work to an action stored in
 * LoadingManager. They share that scene's single action slot, so the latest call decides what runs
 * after the load.
 */
#include "screens/PlayScreen.h"

#include "battle/BattleStarter.h"
#include "battle/TimeManager.h"
#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "camera/NavigationUI.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Label.h"
#include "foundation/AnimatorParam.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/SceneIndex.h"
#include "popups/GameFlow.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/LoadingManager.h"
#include "screens/SpecUnitButton.h"
#include "screens/StatsPanel.h"
#include "ui/GUIManager.h"

std::string_view PlayScreen::ResultTitle(BattleResult result) {
    switch (result) {
        case BattleResult::BlueWin:
            // The lighter team colours: pure blue on the navy panel reads at 1.6:1.
            return "<color=#5C9BFF>BLUE TEAM</color> WIN!";
        case BattleResult::RedWin:
            return "<color=#FF5A5A>RED TEAM</color> WIN!";
        case BattleResult::Draw:
            return "DRAW!";
    }
    // Reached when the value matches no enumerator; End takes the empty view as the sign to leave
    // the title alone.
    return {};
}

void PlayScreen::OnAppear() {
    UIPanel::OnAppear();
    Init();
    // Remembered so that OnDisappear and OnDestroy unsubscribe from the hub that was subscribed
    // to, whatever Instance returns by then.
    _hub = EventGlobalManager::Instance();
    if (EventGlobalManager* hub = _hub.Get()) hub->OnBattleEnd.AddListener(this, &PlayScreen::End);
}

void PlayScreen::OnDisappear() {
    ConcretePanel::OnDisappear();
    // NOTE: the screen may stay visible while it animates out; its controls must not drive
    // the cameras alongside the next screen's.
    if (NavigationUI* gestures = navigationUI.Get()) gestures->GetGameObject().SetActive(false);
    if (eng::GameObject* controls = spectatingUI.Get()) controls->SetActive(false);
    if (EventGlobalManager* hub = _hub.Get()) hub->OnBattleEnd.RemoveListener(this, &PlayScreen::End);
}

void PlayScreen::OnDestroy() {
    if (EventGlobalManager* hub = _hub.Get()) hub->OnBattleEnd.RemoveListener(this, &PlayScreen::End);
    ConcretePanel::OnDestroy();
}

void PlayScreen::Init() {
    if (eng::Animator* animator = endPanelAnimator.Get()) animator->SetBool(AnimatorParam::End, false);
    if (eng::GameObject* speed = timeControl.Get()) speed->SetActive(true);
    if (StatsPanel* panel = statsPanel.Get()) panel->Hide();
    // A unit still followed by an old button would keep its orbit camera live with no
    // button left to stop it.
    StopSpecAllExcept(nullptr);
    if (eng::Transform* container = specButtonContainer.Get()) {
        // Hidden now: the destroyed buttons stay in the bar until the end of the frame.
        for (int i = 0; i < container->ChildCount(); ++i)
            container->GetChild(i)->GetGameObject().SetActive(false);
        Utils::DestroyChildren(*container);
    }
    // Cleared only after StopSpecAllExcept, which finds the buttons through this list.
    _specUnitButtons.clear();

    UnitController* controller = UnitController::Instance();
    if (controller && specUnitButtonTemplate && specButtonContainer) {
        // A copy: the list is the controller's, and nothing here may change it meanwhile.
        const std::vector<eng::Ref<Unit>> blue = controller->BlueUnits();
        for (const eng::Ref<Unit>& ref : blue)
            if (Unit* unit = ref.Get()) AddButton(*unit);
    }
    ToNavigationState();
}

SpecUnitButton* PlayScreen::AddButton(Unit& unit) {
    if (!specUnitButtonTemplate || !specButtonContainer) return nullptr;
    eng::GameObject& copy = specUnitButtonTemplate->Instantiate(specButtonContainer.Get());
    SpecUnitButton* button = copy.GetComponentInChildren<SpecUnitButton>(true);
    if (!button) {
        eng::Log::Error("PlayScreen: the spectate-button template '" + specUnitButtonTemplate->GetName() +
                        "' has no SpecUnitButton");
        return nullptr;
    }
    // The callbacks capture Refs instead of raw pointers and do nothing once the screen is gone.
    eng::Ref<PlayScreen> self(this);
    eng::Ref<SpecUnitButton> own(button);
    button->Init(
        unit,
        [self, own] {
            if (PlayScreen* screen = self.Get()) {
                // ToggleSpectating has already switched this button on, so it is left out while
                // the others are switched off.
                screen->StopSpecAllExcept(own.Get());
                screen->ToSpecState();
            }
        },
        [self] {
            if (PlayScreen* screen = self.Get()) screen->ToNavigationState();
        });
    button->SetSpectating(false);
    _specUnitButtons.emplace_back(button);
    return button;
}

// Looks for the button bound to the unit and adds one if there is none. It goes through
// ToggleSpectating because SetSpectating runs no callback: the other buttons would stay on and the
// gestures would stay active. A unit already followed is left as it is, since another toggle would
// stop the orbit.
void PlayScreen::Follow(Unit& unit) {
    SpecUnitButton* button = nullptr;
    for (const eng::Ref<SpecUnitButton>& ref : _specUnitButtons)
        if (SpecUnitButton* b = ref.Get(); b && b->GetUnit() == &unit) button = b;
    if (!button) button = AddButton(unit);
    if (button && !button->IsSpectating()) button->ToggleSpectating();
}

void PlayScreen::ShowStats() {
    const UnitController* controller = UnitController::Instance();
    StatsPanel* panel = statsPanel.Get();
    if (!controller || !panel) return;
    eng::Ref<PlayScreen> self(this);
    // Set again at each opening; the panel calls it with the best fighter's side and index.
    panel->onWatch = [self](UnitSide side, int index) {
        if (PlayScreen* screen = self.Get()) screen->WatchFighter(side, index);
    };
    panel->Show(controller->Stats());
}

void PlayScreen::WatchAgain() { FightAgain(-1, -1); }

void PlayScreen::WatchFighter(UnitSide side, int index) { FightAgain(static_cast<int>(side), index); }

// Works in stages: the load is requested here, the outer action runs once the scene has loaded,
// and the inner callback is handed to BattleStarter. Each stage fetches the singletons again,
// since a pointer taken before the reload may no longer be valid. A followSide of -1 means that
// nobody is followed.
void PlayScreen::FightAgain(int followSide, int followIndex) {
    if (_battle.placements.empty()) return;
    LoadingManager* loader = LoadingManager::Instance();
    if (!loader) return;
    if (StatsPanel* panel = statsPanel.Get()) panel->Hide();
    // Everything the action needs is copied into it: the panels may be rebuilt meanwhile.
    BattleRecord battle = _battle;
    loader->LoadScene(
        SceneIndex::Gameplay,
        [battle, followSide, followIndex] {
            // The end of a battle leaves time frozen, so the scale goes back to 1 before the new
            // battle is created.
            if (TimeManager* time = TimeManager::Instance()) {
                time->ResetSpeed();
                time->DoTimeScale(1, 0, nullptr);
            }
            const ConfigManager* config = ConfigManager::Instance();
            if (!config) return;
            BattleStarter::Create(
                battle, config->gameCfg.unitConfigGroup,
                [battle, followSide, followIndex](const std::vector<std::string>&) {
                    PlayScreen::Show();
                    PlayScreen* screen = PlayScreen::Instance();
                    const UnitController* controller = UnitController::Instance();
                    if (!screen || !controller) return;
                    // Recorded before the follow checks can return, so the rematch can itself be
                    // watched again.
                    screen->SetBattle(battle);
                    if (followSide < 0) return;
                    const auto& list = followSide == static_cast<int>(UnitSide::Blue)
                                           ? controller->BlueUnits()
                                           : controller->RedUnits();
                    // The index comes from the earlier battle, so it is checked against the new
                    // list: with 5 units, 0 to 4 pass and 5 follows nobody.
                    if (followIndex >= 0 && followIndex < static_cast<int>(list.size()))
                        if (Unit* unit = list[static_cast<size_t>(followIndex)].Get()) screen->Follow(*unit);
                },
                true);
        },
        false);
}

// Null matches no live button and so switches off the whole bar. SetSpectating runs no callback,
// so this can be called from inside a button's callback without setting off another.
void PlayScreen::StopSpecAllExcept(const SpecUnitButton* except) {
    for (const eng::Ref<SpecUnitButton>& ref : _specUnitButtons)
        if (SpecUnitButton* button = ref.Get(); button && button != except) button->SetSpectating(false);
}

void PlayScreen::ToNavigationState() {
    if (NavigationUI* gestures = navigationUI.Get()) gestures->GetGameObject().SetActive(true);
    if (eng::GameObject* controls = spectatingUI.Get()) controls->SetActive(false);
}

void PlayScreen::ToSpecState() {
    if (NavigationUI* gestures = navigationUI.Get()) gestures->GetGameObject().SetActive(false);
    if (eng::GameObject* controls = spectatingUI.Get()) controls->SetActive(true);
}

void PlayScreen::End(BattleResult battleResult) {
    const std::string_view title = ResultTitle(battleResult);
    if (eng::Label* label = endPanelTitle.Get(); label && !title.empty()) label->text = std::string(title);
    if (eng::Animator* animator = endPanelAnimator.Get()) animator->SetBool(AnimatorParam::End, true);
    if (eng::GameObject* speed = timeControl.Get()) speed->SetActive(false);
    GameFlow::OnBattleFinished();
}

void PlayScreen::Restart() {
    if (!_restartAction) {
        // Captures nothing, so it does not depend on this screen still existing when it runs.
        // LoadScene takes the action by value, so the member keeps its own copy, and passing it
        // each time replaces a rematch action left for the same scene.
        _restartAction = [] {
            if (TimeManager* time = TimeManager::Instance()) {
                time->ResetSpeed();
                time->DoTimeScale(1, 0, nullptr);
            }
            ArrangeTeamScreen::Show();
            // The battle this screen showed went with the old scene: nothing to go back to.
            if (GUIManager* gui = GUIManager::Instance())
                gui->ForgetScreen(gui->GetPanel(UiPanelType::PlayScreen));
        };
    }
    if (LoadingManager* loader = LoadingManager::Instance())
        loader->LoadScene(SceneIndex::Gameplay, _restartAction, false);
}
