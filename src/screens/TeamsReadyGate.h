#pragma once
// Keeps a control (the arrange-team screen's START) usable only while both teams have at
// least one fighter on the field: a battle with an empty side would have nobody to fight
// and never end. The control is dimmed while it cannot be used.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class CanvasGroup;
} // namespace eng

class TeamsReadyGate : public eng::Behaviour {
public:
    // Set in the template.
    eng::Ref<eng::Button> button;
    // Dimmed to dimmedAlpha while the button is blocked; may be empty.
    eng::Ref<eng::CanvasGroup> group;
    float dimmedAlpha = 0.45f;

    // Whether both teams have a fighter on the field now.
    static bool TeamsReady();

public: // engine hooks
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Refresh();
};
