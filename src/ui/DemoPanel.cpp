/*
 * Opens panels without recording an instance, and skips the common appear step for a panel already
 * initialised.
 */
#include "ui/DemoPanel.h"

#include "ui/GUIManager.h"

DemoPanel* DemoPanel::Show(UiPanelType id) {
    GUIManager* manager = GUIManager::Instance();
    DemoPanel* panel = manager ? dynamic_cast<DemoPanel*>(manager->NewPanel(id)) : nullptr;
    if (panel) panel->OnAppear();
    return panel;
}

void DemoPanel::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
}
