#pragma once
// The play screen's speed control: one button per speed of TimeManager::kSpeeds (pause,
// 0.25x, 0.5x, 1x, 2x), the current one highlighted. While the time manager refuses a
// change (the end-of-battle slow-down, a frozen battle) the buttons are dimmed and ignore
// touches. Everything here runs on real time, so the control answers while paused.
//
// Desktop keys (read by the screen's frame hook): Space pauses and resumes at the speed
// before the pause; the minus and plus keys (or the left and right arrows) step slower and
// faster.
#include <array>

#include "battle/TimeManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace eng {
class CanvasGroup;
class Image;
} // namespace eng

class TimeControl : public eng::Behaviour {
public:
    static constexpr size_t kCount = TimeManager::kSpeeds.size();

    // Set in the template: the buttons' backgrounds in the order of kSpeeds, the group that
    // dims them, and the two looks.
    std::array<eng::Ref<eng::Image>, kCount> backgrounds;
    eng::Ref<eng::CanvasGroup> group;
    eng::Sprite selected;
    eng::Sprite idle;

    // Bound to button `index`: asks the time manager for that speed.
    void Pick(size_t index);
    // One speed slower (-1) or faster (+1) than the current one, as far as the list goes.
    void Step(int direction);
    // Pause, or back to the speed before the pause.
    void TogglePause();
    // The index of the current speed in kSpeeds.
    static size_t CurrentIndex();

public: // engine hooks
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();

    float _beforePause = 1.0f;
};
