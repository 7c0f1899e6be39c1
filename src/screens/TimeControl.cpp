/*
 * Turns button presses and desktop keys into speed requests to the time manager and shows the
 * answer. Pick is the one place that asks for a speed; Step and TogglePause only work out an index
 * for it. No current speed is stored here: CurrentIndex reads it back from the manager, so a
 * refused request leaves the highlight where it was.
 */
#include "screens/TimeControl.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

size_t TimeControl::CurrentIndex() {
    const TimeManager* tm = TimeManager::Instance();
    const float speed = tm ? tm->Speed() : 1.0f;
    const auto& speeds = TimeManager::kSpeeds;
    // An exact match works because the speeds set here come from this same list; any other value
    // counts as 1x, index 3.
    const auto it = std::find(speeds.begin(), speeds.end(), speed);
    return it == speeds.end() ? 3 : static_cast<size_t>(it - speeds.begin());
}

void TimeControl::Pick(size_t index) {
    if (index >= kCount) return;
    if (TimeManager* tm = TimeManager::Instance()) {
        // Read before SetSpeed changes it. Pausing twice keeps the remembered speed, since the
        // second time it is 0.
        const float before = tm->Speed();
        if (tm->SetSpeed(TimeManager::kSpeeds[index]) && TimeManager::kSpeeds[index] == 0 && before > 0)
            _beforePause = before;
    }
    Refresh();
}

void TimeControl::Step(int direction) {
    // From pause, faster gives index 1 (0.25x), while slower gives -1 and is ignored.
    const int index = static_cast<int>(CurrentIndex()) + (direction < 0 ? -1 : 1);
    // Stepping stops at the slowest running speed: the pause has its own key.
    if (index < 1 || index >= static_cast<int>(kCount)) return;
    Pick(static_cast<size_t>(index));
}

void TimeControl::TogglePause() {
    const TimeManager* tm = TimeManager::Instance();
    if (!tm) return;
    if (tm->Speed() > 0) {
        Pick(0);
        return;
    }
    const auto& speeds = TimeManager::kSpeeds;
    const auto it = std::find(speeds.begin(), speeds.end(), _beforePause);
    Pick(it == speeds.end() || *it == 0 ? 3 : static_cast<size_t>(it - speeds.begin()));
}

void TimeControl::OnEnable() {
    _beforePause = 1.0f;
    Refresh();
}

void TimeControl::Update() {
    using eng::Input;
    if (Input::GetKeyDown(eng::Key::Space)) TogglePause();
    if (Input::GetKeyDown(eng::Key::Minus) || Input::GetKeyDown(eng::Key::Left)) Step(-1);
    if (Input::GetKeyDown(eng::Key::Plus) || Input::GetKeyDown(eng::Key::Right)) Step(1);
    // Refreshed each frame because the speed and the permission to change it can also change
    // outside this control.
    Refresh();
}

void TimeControl::Refresh() {
    const TimeManager* tm = TimeManager::Instance();
    const bool open = tm && tm->CanChangeSpeed();
    if (eng::CanvasGroup* g = group.Get()) {
        g->interactable = open;
        g->alpha = open ? 1.0f : 0.45f;
    }
    const size_t current = CurrentIndex();
    for (size_t i = 0; i < kCount; ++i)
        if (eng::Image* bg = backgrounds[i].Get()) bg->sprite = i == current ? selected : idle;
}
