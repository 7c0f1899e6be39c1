/*
 * Polls the team lists on enabling and in every late update, then applies the result.
 */
#include "screens/TeamsReadyGate.h"

#include "battle/UnitController.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

bool TeamsReadyGate::TeamsReady() {
    const UnitController* controller = UnitController::Instance();
    // List entries count here, not health: a unit at 0 health still in its list passes.
    return controller && !controller->BlueUnits().empty() && !controller->RedUnits().empty();
}

void TeamsReadyGate::OnEnable() { Refresh(); }

void TeamsReadyGate::LateUpdate() { Refresh(); }

void TeamsReadyGate::Refresh() {
    const bool ready = TeamsReady();
    if (eng::Button* b = button.Get()) b->interactable = ready;
    if (eng::CanvasGroup* g = group.Get()) g->alpha = ready ? 1.0f : dimmedAlpha;
}
