#pragma once
// The screen shown while a battle runs and after it ends. Its bar holds one spectate button
// per blue unit on the field when it opened (dead ones included): switching one on follows
// that unit with its orbit camera and swaps the camera gestures (navigationUI) for the
// spectating controls; at most one unit is spectated. While the screen is open it listens to
// the event hub's OnBattleEnd, which the battle controller raises once it has frozen time at
// the end of a fight: End writes the title and raises the end panel through its animator. Restart reloads the
// gameplay scene and returns to the arrange-team screen.
//
// Every appearance rebuilds the bar, lowers the end panel and starts in navigation mode with
// no unit followed. The battle's end does not change the mode: a player who is spectating
// keeps the orbit.
#include <functional>
#include <string_view>
#include <vector>

#include "battle/BattleRecord.h"
#include "engine/core/Object.h"
#include "foundation/BattleResult.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Animator;
class GameObject;
class Label;
class Template;
class Transform;
} // namespace eng
class EventGlobalManager;
class NavigationUI;
class StatsPanel;
class Unit;
class SpecUnitButton;

class PlayScreen : public ConcretePanel<PlayScreen, UiPanelType::PlayScreen> {
public:
    // Set in the template.
    eng::Ref<NavigationUI> navigationUI;
    // The spectating controls, active in spectating mode.
    eng::Ref<eng::GameObject> spectatingUI;
    // Copied once per blue unit; its instance carries a SpecUnitButton.
    const eng::Template* specUnitButtonTemplate = nullptr;
    eng::Ref<eng::Transform> specButtonContainer;
    // The end panel's animator: its bool End (AnimatorParam::End) raises the panel.
    eng::Ref<eng::Animator> endPanelAnimator;
    eng::Ref<eng::Label> endPanelTitle;
    // The speed control; shown while the battle runs, hidden under the result.
    eng::Ref<eng::GameObject> timeControl;
    // The statistics over the result, opened by its STATS control.
    eng::Ref<StatsPanel> statsPanel;

    // The title of a result, with its colour markup; empty for a value outside BattleResult.
    static std::string_view ResultTitle(BattleResult result);

    // The base appear step, then the bar is rebuilt (no isInited check).
    void OnAppear() override;
    // The base disappear step; the gestures and the spectating controls stop with the screen,
    // and the battle's end is no longer heard.
    void OnDisappear() override;
    void OnDestroy() override;

    // Listener of the hub's OnBattleEnd while the screen is open (raised once the
    // end-of-battle freeze has completed): writes the result's title (an unknown result keeps the old one)
    // and raises the end panel.
    void End(BattleResult battleResult);
    // Bound to the end panel's restart control: reloads the gameplay scene, then sets the
    // time scale (and the player's speed) back to 1 and opens the arrange-team screen.
    void Restart();
    // The back action leaves the battle the way the restart control does.
    void OnBack() override { Restart(); }

    // Builds the spectate bar again from the controller's blue fighters (the battle's
    // fighters stand one frame after the start control opened this screen).
    void RebuildBar() { Init(); }
    // The battle being fought, as it can be fought again (set when it starts).
    void SetBattle(BattleRecord record) { _battle = std::move(record); }
    const BattleRecord& Battle() const { return _battle; }
    // Bound to the end panel's WATCH AGAIN: reloads the gameplay scene and fights the same
    // battle from the start (same seed and placements), time and speed back to 1. Nothing
    // happens when no battle was recorded.
    void WatchAgain();
    // The same, with the camera following the fighter at `index` of `side`'s list from the
    // start (the statistics' WATCH on the best fighter).
    void WatchFighter(UnitSide side, int index);
    // Follows `unit` with its orbit camera as its spectate button would; a red fighter gets
    // a button of its own at the end of the bar, so the player can leave the orbit.
    void Follow(Unit& unit);
    // Bound to the end panel's STATS: the statistics of the battle on the field.
    void ShowStats();

    // The spectate buttons, in the order of the controller's blue units.
    const std::vector<eng::Ref<SpecUnitButton>>& SpecUnitButtons() const { return _specUnitButtons; }

private:
    void Init();
    void StopSpecAllExcept(const SpecUnitButton* except);
    void ToNavigationState();
    void ToSpecState();
    SpecUnitButton* AddButton(Unit& unit);
    void FightAgain(int followSide, int followIndex);

    std::vector<eng::Ref<SpecUnitButton>> _specUnitButtons;
    // What runs once the gameplay scene has reloaded; made at the first restart and reused.
    std::function<void()> _restartAction;
    BattleRecord _battle;
    // The hub whose OnBattleEnd is heard while the screen is open.
    eng::Ref<EventGlobalManager> _hub;
};
