#include "screens/PlayScreen.h"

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
#include "game/SceneIndex.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/LoadingManager.h"
#include "screens/SpecUnitButton.h"

std::string_view PlayScreen::ResultTitle(BattleResult result) {
    switch (result) {
        case BattleResult::BlueWin:
            return "<color=#0000FF>BLUE TEAM</color> WIN!";
        case BattleResult::RedWin:
            return "<color=#FF0000>RED TEAM</color> WIN!";
        case BattleResult::Draw:
            return "DRAW!";
    }
    return {};
}

void PlayScreen::OnAppear() {
    UIPanel::OnAppear();
    Init();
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
    // A unit still followed by an old button would keep its orbit camera live with no
    // button left to stop it.
    StopSpecAllExcept(nullptr);
    if (eng::Transform* container = specButtonContainer.Get()) {
        // Hidden now: the destroyed buttons stay in the bar until the end of the frame.
        for (int i = 0; i < container->ChildCount(); ++i)
            container->GetChild(i)->GetGameObject().SetActive(false);
        Utils::DestroyChildren(*container);
    }
    _specUnitButtons.clear();

    UnitController* controller = UnitController::Instance();
    if (controller && specUnitButtonTemplate && specButtonContainer) {
        // A copy: the list is the controller's, and nothing here may change it meanwhile.
        const std::vector<eng::Ref<Unit>> blue = controller->BlueUnits();
        for (const eng::Ref<Unit>& ref : blue) {
            Unit* unit = ref.Get();
            if (!unit) continue;
            eng::GameObject& copy = specUnitButtonTemplate->Instantiate(specButtonContainer.Get());
            SpecUnitButton* button = copy.GetComponentInChildren<SpecUnitButton>(true);
            if (!button) {
                eng::Log::Error("PlayScreen: the spectate-button template '" +
                                specUnitButtonTemplate->GetName() + "' has no SpecUnitButton");
                continue;
            }
            eng::Ref<PlayScreen> self(this);
            eng::Ref<SpecUnitButton> own(button);
            button->Init(
                *unit,
                [self, own] {
                    if (PlayScreen* screen = self.Get()) {
                        screen->StopSpecAllExcept(own.Get());
                        screen->ToSpecState();
                    }
                },
                [self] {
                    if (PlayScreen* screen = self.Get()) screen->ToNavigationState();
                });
            button->SetSpectating(false);
            _specUnitButtons.emplace_back(button);
        }
    }
    ToNavigationState();
}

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
}

void PlayScreen::Restart() {
    if (!_restartAction) {
        _restartAction = [] {
            if (TimeManager* time = TimeManager::Instance()) {
                time->ResetSpeed();
                time->DoTimeScale(1, 0, nullptr);
            }
            ArrangeTeamScreen::Show();
        };
    }
    if (LoadingManager* loader = LoadingManager::Instance())
        loader->LoadScene(SceneIndex::Gameplay, _restartAction, false);
}
