#pragma once
// The scoreboard of the battle screens: how many units of each team are still standing,
// read from the battle controller every frame (a label's text changes only when its count
// does).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
}

class TeamCountLabel : public eng::Behaviour {
public:
    // Set in the template.
    eng::Ref<eng::Label> blueCount;
    eng::Ref<eng::Label> redCount;

    // Living units of each team on the field now (0 and 0 without a battle controller).
    static void CountAlive(int& blue, int& red);

public: // engine hooks
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Refresh();

    int _blue = -1;
    int _red = -1;
};
