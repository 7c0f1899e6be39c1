#pragma once
// The demo panels (DemoPopup, DemoBottomPopup, DemoSidePopup, ScreenDemoShop): sample
// screens and popups outside the game's flow that show the panel animations and the common
// widgets. One class serves them all; the template sets which identifier it is.
#include "ui/UIPanel.h"

class DemoPanel : public UIPanel {
public:
    // The identifier this panel is (set by its template).
    UiPanelType id = UiPanelType::None;

    // Opens the demo panel of `id` and runs its appear step; null without a template.
    static DemoPanel* Show(UiPanelType id);

    UiPanelType GetId() const override { return id; }
    void OnAppear() override;
};
