#pragma once
// The screen on which the player sets up a fight: a bar of toggles, one per unit type and
// the eraser, at most one of them on. A unit toggle switched on puts the battle controller
// into placement of that type (touches on the battlefield place units), the eraser into
// removal; switching the active toggle off returns to navigation, where the camera
// gestures (navigationUI) move the view. Going from one toggle to another switches the
// controller straight from the old mode to the new one. Two more controls clear the field
// and start the battle, which opens the play screen.
//
// A unit type that is not unlocked yet shows a padlock and its price; pressing it leaves the
// mode as it is and opens the purchase popup (PopupUnlockUnit). Once bought, the toggle is
// unlocked and switched on, so the type can be placed at once.
//
// The first screen of the gameplay scene: opened when the scene has loaded at start-up and
// again after every restart. The bar is rebuilt from the configuration on every appearance,
// every toggle off; the controller's mode is left as it is. Each appearance also lets the
// game's flow queue its popups (GameFlow: the first tutorial, the rate popup). A home control
// goes back to the main screen, a help control opens the tutorial.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Label;
class RectTransform;
class Template;
class Transform;
} // namespace eng
class ArmyPresetsPanel;
class BattleStarter;
class NavigationUI;
class SpawnUnitButton;
class ToggleButton;
class UnitUnlocks;
struct UnitConfig;

class ArrangeTeamScreen : public ConcretePanel<ArrangeTeamScreen, UiPanelType::ArrangeTeamScreen> {
public:
    // Set in the template.
    // Copied once per unit type; its instance carries a SpawnUnitButton.
    const eng::Template* spawnUnitButtonTemplate = nullptr;
    eng::Ref<eng::Transform> spawnUnitButtonContainer;
    eng::Ref<ToggleButton> eraseButton;
    // The bar's automatic layout, brought up to date as soon as the bar is rebuilt.
    eng::Ref<eng::RectTransform> btnLayout;
    // The camera gestures, active exactly in navigation mode.
    eng::Ref<NavigationUI> navigationUI;
    // Tells the player what a touch on the battlefield does in the current mode; may be empty.
    eng::Ref<eng::Label> hintLabel;
    // The kept armies' panel over the field; may be empty.
    eng::Ref<ArmyPresetsPanel> armiesPanel;

    // What hintLabel says in each mode.
    static constexpr const char* kNavigateHint = "PICK A FIGHTER BELOW";
    static constexpr const char* kPlaceHint = "DRAG IN THE BLUE OR RED ZONE";
    static constexpr const char* kEraseHint = "TOUCH FIGHTERS TO ERASE THEM";
    // Placing on a full field: why nothing happens, and the way out.
    static constexpr const char* kFullHint = "THE FIELD IS FULL - ERASE OR CLEAR FIGHTERS";

    enum class Mode { Navigate, Place, Erase };
    // The hint for `mode` with `count` units on a field that holds `cap`: from four fifths of
    // the cap on it ends with the count against the cap ("85/100"); placing on a full field
    // says so instead of asking for a drag.
    static std::string HintText(Mode mode, int count, int cap);
    // The hint pill's scale after a refused placement, `seconds` (real time) after it.
    static float HintPulse(float seconds);

    // The base appear step, then the bar is rebuilt (unless isInited is set); the gestures
    // and the hint follow the controller's current mode.
    void OnAppear() override;
    // The base disappear step; the gestures stop with the screen.
    void OnDisappear() override;
    // Keeps the hint up to date with the field's count; a refused placement pulses it.
    void LateUpdate() override;
    // The back action closes the armies' panel while it is open, else goes back a screen.
    void OnBack() override;

    // Bound to the clear control: removes every unit from the field.
    void RemoveAllUnit();
    // Bound to the start control: navigation mode; the field is recorded with a fresh seed
    // and fought from that record (see BattleStarter), so the battle starts at the next
    // frame; the play screen opens at once. Ignored while a start is pending.
    void StartBattle();
    // Bound to the home control: navigation mode (every toggle off), then back one screen,
    // which is the main screen (GUIManager::GoBackLastScreen).
    void GoHome();
    // Bound to the help control: the tutorial popup.
    void ShowTutorial();

    // The unit toggles in unit-type order, then the eraser.
    const std::vector<eng::Ref<ToggleButton>>& ToggleButtons() const { return _toggleButtons; }
    // The unlocks the toggles show: the game manager's (only the free types without one).
    static const UnitUnlocks& Unlocks();

private:
    void Init();
    // A locked toggle was pressed: the purchase popup; once bought, the toggle switches on.
    void OfferUnlock(SpawnUnitButton& button, const UnitConfig& type);
    // Switches every toggle but `except` off, silently.
    void UnToggleAllExcept(const ToggleButton* except);
    void ToSpawnUnitState(const UnitConfig& unitConfig);
    void ToRemoveState();
    void ToNavigateState();
    // Shows the gestures (navigation) or hides them, and the mode's hint.
    void ShowMode(Mode mode);
    void RefreshHint();

    std::vector<eng::Ref<ToggleButton>> _toggleButtons;
    eng::Ref<BattleStarter> _starter;
    Mode _mode = Mode::Navigate;
    int _seenRefusals = 0;
    float _pulseSeconds = -1; // real seconds since the last refused placement; < 0: none
};
