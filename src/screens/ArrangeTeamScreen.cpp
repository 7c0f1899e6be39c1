/*
 * Connects the bar of toggles to the battle controller's state and keeps gestures and hint in line
 * with it. A toggle's callback changes the controller's state and then calls ShowMode, which
 * records the mode and refreshes the hint; LateUpdate refreshes it again as the unit count
 * changes. Init rebuilds the bar, and its callbacks hold Refs because buttons or the screen may be
 * gone when they run. StartBattle turns the field into a record, clears it and leaves the new
 * placement to a BattleStarter.
 */
#include "screens/ArrangeTeamScreen.h"

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "battle/BattleStarter.h"
#include "battle/UnitController.h"
#include "camera/CameraController.h"
#include "camera/NavigationUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "game/UnitConfig.h"
#include "popups/GameFlow.h"
#include "popups/PopupTutorial.h"
#include "popups/PopupUnlockUnit.h"
#include "screens/ArmyPresetsPanel.h"
#include "screens/PlayScreen.h"
#include "ui/SpawnUnitButton.h"
#include "ui/ToggleButton.h"

void ArrangeTeamScreen::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    Init();
    const UnitController* controller = UnitController::Instance();
    // With no controller the state is null, both casts below yield null, and the screen falls
    // through to navigation.
    const auto* state = controller ? controller->CurrentState() : nullptr;
    if (dynamic_cast<const UCSpawnUnitState*>(state))
        ShowMode(Mode::Place);
    else if (dynamic_cast<const UCRemoveUnitState*>(state))
        ShowMode(Mode::Erase);
    else
        ShowMode(Mode::Navigate);
    GameFlow::OnArrangeTeamShown();
    // Takes over the current refusal count, so refusals from before this appearance do not set off
    // a pulse.
    _seenRefusals = controller ? controller->FullRefusals() : 0;
    _pulseSeconds = -1;
}

// The full-field text applies to placing only; erasing on a full field still shows its own hint
// with the count. A cap of 0 or less shows no numbers.
std::string ArrangeTeamScreen::HintText(Mode mode, int count, int cap) {
    if (mode == Mode::Place && cap > 0 && count >= cap) return kFullHint;
    std::string text = mode == Mode::Place ? kPlaceHint : mode == Mode::Erase ? kEraseHint : kNavigateHint;
    // Four fifths is tested in whole numbers, free of rounding: with a cap of 100, 80 * 5 = 400
    // reaches 100 * 4 and shows "80/100", while 79 gives 395 and does not.
    if (cap > 0 && count * 5 >= cap * 4) text += "   " + std::to_string(count) + "/" + std::to_string(cap);
    return text;
}

// Half a sine wave: the scale leaves 1, peaks at 1.12 after 0.175 seconds and is back at 1 at
// 0.35. Negative times, which stand for no pulse, also give 1.
float ArrangeTeamScreen::HintPulse(float seconds) {
    constexpr float kLength = 0.35f, kGrowth = 0.12f;
    if (seconds < 0 || seconds >= kLength) return 1.0f;
    return 1.0f + kGrowth * std::sin(glm::pi<float>() * seconds / kLength);
}

void ArrangeTeamScreen::LateUpdate() { RefreshHint(); }

void ArrangeTeamScreen::OnBack() {
    if (ArmyPresetsPanel* armies = armiesPanel.Get(); armies && armies->IsOpen()) {
        armies->Close();
        return;
    }
    UIPanel::OnBack();
}

void ArrangeTeamScreen::RefreshHint() {
    eng::Label* label = hintLabel.Get();
    if (!label) return;
    const UnitController* controller = UnitController::Instance();
    const int count = controller ? controller->UnitCount() : 0;
    const int cap = controller ? controller->maxUnitAllow : 0;
    std::string text = HintText(_mode, count, cap);
    // This runs every frame, so the label is written only when its text differs.
    if (label->text != text) label->text = std::move(text);

    // Compares running counts instead of receiving an event, so several refusals between two
    // refreshes start one pulse.
    if (controller && controller->FullRefusals() != _seenRefusals) {
        _seenRefusals = controller->FullRefusals();
        // A refusal 0.1 seconds into a pulse is ignored, while one at 0.25 starts it over; without
        // the threshold a steady stream would hold the time near 0 and the pill would hardly grow.
        if (_pulseSeconds < 0 || _pulseSeconds > 0.2f) _pulseSeconds = 0; // a held drag keeps one pulse going
    }
    // Unscaled time keeps the pulse running at its own speed when game time is slowed or paused.
    if (_pulseSeconds >= 0) _pulseSeconds += eng::Time::UnscaledDeltaTime();
    if (eng::Transform* pill = label->GetTransform().GetParent())
        pill->SetLocalScale(glm::vec3(HintPulse(_pulseSeconds), HintPulse(_pulseSeconds), 1));
}

void ArrangeTeamScreen::OnDisappear() {
    ConcretePanel::OnDisappear();
    // NOTE: the screen may stay visible while it animates out; its gestures must not drive
    // the camera alongside the next screen's.
    if (NavigationUI* gestures = navigationUI.Get()) gestures->GetGameObject().SetActive(false);
}

void ArrangeTeamScreen::Init() {
    if (eng::Transform* container = spawnUnitButtonContainer.Get()) {
        // Detached at once, so the new buttons are the container's only children this frame.
        while (container->ChildCount() > 0) {
            // Taking the last child and detaching it lowers ChildCount, which is what ends the
            // loop.
            eng::Transform* child = container->GetChild(container->ChildCount() - 1);
            child->SetParent(nullptr, false);
            eng::Destroy(child->GetGameObject());
        }
    }
    _toggleButtons.clear();

    const ConfigManager* config = Cfg();
    if (config && spawnUnitButtonTemplate && spawnUnitButtonContainer) {
        for (const UnitConfig& unitConfig : config->gameCfg.unitConfigGroup.unitConfigs) {
            eng::GameObject& copy = spawnUnitButtonTemplate->Instantiate(spawnUnitButtonContainer.Get());
            SpawnUnitButton* button = copy.GetComponentInChildren<SpawnUnitButton>(true);
            if (!button) {
                eng::Log::Error("ArrangeTeamScreen: the unit-button template '" +
                                spawnUnitButtonTemplate->GetName() + "' has no SpawnUnitButton");
                continue;
            }
            eng::Ref<ArrangeTeamScreen> self(this);
            eng::Ref<SpawnUnitButton> own(button);
            // The callbacks keep this pointer into the configuration's list, so the list must not
            // be reallocated while the bar's buttons are in use.
            const UnitConfig* type = &unitConfig;
            button->Init(
                unitConfig,
                [self, own, type] {
                    ArrangeTeamScreen* screen = self.Get();
                    SpawnUnitButton* pressed = own.Get();
                    if (!screen || !pressed) return;
                    // The lock is read at press time, not captured, so the same callback serves
                    // the button before and after the purchase.
                    if (pressed->IsLocked()) {
                        pressed->SetStatus(false); // stays off; the mode is unchanged
                        screen->OfferUnlock(*pressed, *type);
                        return;
                    }
                    // The others are switched off without their callbacks; otherwise the toggle
                    // being left would send the controller to navigation on the way to placement.
                    screen->UnToggleAllExcept(pressed);
                    screen->ToSpawnUnitState(*type);
                },
                [self] {
                    if (ArrangeTeamScreen* screen = self.Get()) screen->ToNavigateState();
                });
            button->SetLocked(!Unlocks().IsUnlocked(unitConfig), unitConfig.price);
            _toggleButtons.emplace_back(button);
        }
    }
    if (eng::RectTransform* layout = btnLayout.Get())
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*layout);

    if (ToggleButton* eraser = eraseButton.Get()) {
        eng::Ref<ArrangeTeamScreen> self(this);
        eraser->Init(
            [self] {
                if (ArrangeTeamScreen* screen = self.Get()) screen->ToRemoveState();
            },
            [self] {
                if (ArrangeTeamScreen* screen = self.Get()) screen->ToNavigateState();
            });
        _toggleButtons.emplace_back(eraser);
    }
    // Every toggle starts off, eraser included, whatever mode the controller is in.
    for (const eng::Ref<ToggleButton>& toggle : _toggleButtons)
        if (ToggleButton* t = toggle.Get()) t->SetStatus(false);
}

const UnitUnlocks& ArrangeTeamScreen::Unlocks() {
    static const UnitUnlocks none; // no game manager: only the free types
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->unlocks : none;
}

// The callback runs when the purchase is made, perhaps much later. It holds the button by Ref, as
// the bar may have been rebuilt, and the type by reference, so the configuration entry must
// outlive the popup.
void ArrangeTeamScreen::OfferUnlock(SpawnUnitButton& button, const UnitConfig& type) {
    eng::Ref<SpawnUnitButton> own(&button);
    PopupUnlockUnit::Show(type, [own, &type] {
        SpawnUnitButton* bought = own.Get();
        if (!bought) return;
        // Unlocked before Toggle: the button's press callback tests the lock, and in the other
        // order it would offer the purchase again.
        bought->SetLocked(false, type.price);
        if (ArrangeTeamScreen::Instance()) bought->Toggle(); // usable at once: placement of the type
    });
}

// Passing null switches off every toggle, as GoHome does.
void ArrangeTeamScreen::UnToggleAllExcept(const ToggleButton* except) {
    for (const eng::Ref<ToggleButton>& toggle : _toggleButtons)
        if (ToggleButton* t = toggle.Get(); t && t != except) t->SetStatus(false);
}

void ArrangeTeamScreen::ToSpawnUnitState(const UnitConfig& unitConfig) {
    if (UnitController* controller = UnitController::Instance())
        controller->ChangeState(std::make_unique<UCSpawnUnitState>(controller, unitConfig));
    ShowMode(Mode::Place);
}

// Clears the other toggles itself, whereas for a unit type the button's callback does so before
// calling ToSpawnUnitState.
void ArrangeTeamScreen::ToRemoveState() {
    UnToggleAllExcept(eraseButton.Get());
    if (UnitController* controller = UnitController::Instance())
        controller->ChangeState(std::make_unique<UCRemoveUnitState>(controller));
    ShowMode(Mode::Erase);
}

void ArrangeTeamScreen::ToNavigateState() {
    if (UnitController* controller = UnitController::Instance())
        controller->ChangeState(std::make_unique<UCNavigateState>(controller));
    ShowMode(Mode::Navigate);
}

// Changes only what the screen shows; the controller's state is set by the callers, or was already
// set when OnAppear calls this.
void ArrangeTeamScreen::ShowMode(Mode mode) {
    _mode = mode;
    if (NavigationUI* gestures = navigationUI.Get())
        gestures->GetGameObject().SetActive(mode == Mode::Navigate);
    RefreshHint();
}

void ArrangeTeamScreen::RemoveAllUnit() {
    if (UnitController* controller = UnitController::Instance()) controller->RemoveAllUnit();
}

void ArrangeTeamScreen::GoHome() {
    // The toggles go off without callbacks, so the controller's change to navigation is made
    // explicitly next.
    UnToggleAllExcept(nullptr);
    ToNavigateState();
    if (GUIManager* manager = Gui()) manager->GoBackLastScreen();
}

void ArrangeTeamScreen::ShowTutorial() { PopupTutorial::Show(); }

void ArrangeTeamScreen::StartBattle() {
    // The Ref is set from the first press on, so a second press while that starter exists cannot
    // record the field that was just cleared.
    if (_starter) return; // already starting
    ToNavigateState();
    UnitController* controller = UnitController::Instance();
    const ConfigManager* config = ConfigManager::Instance();
    // With no field to record, the play screen still opens, but no battle is handed to it.
    if (!controller || !config) {
        PlayScreen::Show();
        return;
    }
    // The field is fought from its record, placed afresh at the next frame's start, so this
    // battle and every "watch again" of it begin from the same state. The play screen opens
    // now and builds its bar again once the fighters stand.
    BattleRecord record =
        BattleRecord::Capture(*controller, eng::Random::NextUInt(), config->gameCfg.unitConfigGroup);
    // Cleared only after the capture above; the other way round the record would hold an empty
    // field.
    controller->RemoveAllUnit();
    // The callback keeps its own copy of the record, because the local one is gone when this
    // method returns.
    _starter = &BattleStarter::Create(record, config->gameCfg.unitConfigGroup,
                                      [record](const std::vector<std::string>&) {
                                          if (PlayScreen* play = PlayScreen::Instance()) {
                                              // The battle is set before the bar is rebuilt, so
                                              // the bar is built with the new record in place.
                                              play->SetBattle(record);
                                              play->RebuildBar();
                                          }
                                      });
    if (CameraController* camera = CameraController::Instance()) camera->FrameBattle();
    PlayScreen::Show();
}
