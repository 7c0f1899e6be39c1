#pragma once
// How to play, in a few illustrated lines: placing, erasing, clearing, moving the camera and
// starting. Its content and its close control are in the template. Closing it marks the
// tutorial as seen (FlowFlags), so it opens by itself only until the player has closed it once.
#include "ui/ConcretePanel.h"

class PopupTutorial : public ConcretePanel<PopupTutorial, UiPanelType::PopupTutorial> {
public:
    // The common appear step (unless isInited).
    void OnAppear() override;
    // The common disappear step; the tutorial counts as seen.
    void OnDisappear() override;
};
