/*
 * Adds the tutorial-seen mark to the common disappear step, so each disappearance sets it, however
 * it came about.
 */
#include "popups/PopupTutorial.h"

#include "game/FlowFlags.h"

void PopupTutorial::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
}

void PopupTutorial::OnDisappear() {
    ConcretePanel::OnDisappear();
    FlowFlags::MarkTutorialSeen();
}
