/*
 * Compares fresh counts with the pair kept from the previous refresh, so strings are built and
 * labels written only on a change.
 */
#include "screens/TeamCountLabel.h"

#include <string>

#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "engine/ui/Label.h"

void TeamCountLabel::CountAlive(int& blue, int& red) {
    blue = red = 0;
    const UnitController* controller = UnitController::Instance();
    if (!controller) return;
    for (const eng::Ref<Unit>& u : controller->BlueUnits()) blue += u && u->Health() > 0 ? 1 : 0;
    for (const eng::Ref<Unit>& u : controller->RedUnits()) red += u && u->Health() > 0 ? 1 : 0;
}

void TeamCountLabel::OnEnable() {
    // No count can equal -1, so the first Refresh after enabling writes both labels, even for a
    // team with 0 units.
    _blue = _red = -1;
    Refresh();
}

void TeamCountLabel::LateUpdate() { Refresh(); }

void TeamCountLabel::Refresh() {
    int blue = 0, red = 0;
    CountAlive(blue, red);
    if (blue != _blue)
        if (eng::Label* label = blueCount.Get()) label->text = std::to_string(blue);
    if (red != _red)
        if (eng::Label* label = redCount.Get()) label->text = std::to_string(red);
    _blue = blue;
    _red = red;
}
