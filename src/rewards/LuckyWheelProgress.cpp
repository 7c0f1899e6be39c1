/*
 * Draws the stored spin counter on a slider with milestone marks, and pays the milestones. Init
 * sets bar and marks at once and pays nothing, while UpdateProgress moves the bar first and then
 * settles the marks, claiming the one the counter has just hit. A claimed mark runs its bound
 * handlers, which lead to the ClaimReward methods here.
 */
#include "rewards/LuckyWheelProgress.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "game/GameManager.h"
#include "rewards/CoinFlight.h"
#include "rewards/GiftReward.h"
#include "rewards/LuckyWheelProgressReward.h"

namespace {
// A float as the label writes it: "10" for 10, "7.5" for 7.5.
std::string PlainFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
} // namespace

int LuckyWheelProgress::Counter() {
    const GameManager* gm = Gm();
    return gm ? gm->data.user.luckyWheelProgress : 0;
}

void LuckyWheelProgress::Init() {
    const int counter = Counter();
    if (eng::Slider* slider = progressSlider.Get()) {
        // A fill still running would keep overwriting the value set next.
        eng::TweenManager::Kill(slider);
        slider->SetValue(static_cast<float>(counter));
    }
    // With a counter of 5 and thresholds 3, 5 and 10, the first two show as claimed; no handler
    // runs.
    for (const auto& [threshold, widget] : rewardMap)
        if (LuckyWheelProgressReward* w = widget.Get()) w->SetClaimed(counter >= threshold);
}

void LuckyWheelProgress::UpdateProgress() {
    const int p = Counter();
    eng::Slider* slider = progressSlider.Get();
    if (eng::Label* label = progressTxt.Get())
        label->text = "Progress: " + std::to_string(p) + "/" + PlainFloat(slider ? slider->maxValue : 0.0f);
    eng::Ref<LuckyWheelProgress> self(this);
    // Runs when the fill ends, so it checks that the bar still exists and uses the counter value
    // captured at the start.
    auto marks = [self, p] {
        LuckyWheelProgress* bar = self.Get();
        if (!bar) return;
        for (const auto& [threshold, widget] : bar->rewardMap) {
            LuckyWheelProgressReward* w = widget.Get();
            if (!w) continue;
            // Equality picks the claim so that milestones already passed are not paid again: at 5,
            // threshold 5 claims while 3 is only shown. Call UpdateProgress once per counter
            // change, since a repeat at the same value can claim again.
            if (threshold == p)
                w->Claim();
            else
                w->SetClaimed(p >= threshold);
        }
    };
    // Without a slider there is no fill to wait for, so the marks settle at once.
    if (!slider) {
        marks();
        return;
    }
    eng::TweenManager::Kill(slider);
    eng::DoValue(*slider, static_cast<float>(p), kFillTime).SetUnscaledTime().OnComplete(marks);
}

eng::Transform* LuckyWheelProgress::MarkOf(int threshold) {
    for (const auto& [k, widget] : rewardMap)
        if (k == threshold && widget) return &widget->GetTransform();
    return nullptr;
}

namespace {
// The threshold of the n-th milestone (1-based, in the map's order), or 0.
template <class Map>
int NthThreshold(const Map& map, int n) {
    // For thresholds 3, 5 and 10, n = 2 gives 5 and n = 4 gives 0.
    int i = 0;
    for (const auto& item : map)
        if (++i == n) return item.first;
    return 0;
}
} // namespace

// The mark is only where the coins start; if it is missing, MarkOf gives null and they leave from
// the middle of the screen.
void LuckyWheelProgress::ClaimReward1() {
    CoinFlight::Credit(reward1Coins, MarkOf(NthThreshold(rewardMap, 1)));
}

void LuckyWheelProgress::ClaimReward2() {
    CoinFlight::Credit(reward2Coins, MarkOf(NthThreshold(rewardMap, 2)));
}

void LuckyWheelProgress::ClaimReward3() { GiftReward::Grant(); }

void LuckyWheelProgress::OnDestroy() {
    if (eng::Slider* slider = progressSlider.Get()) eng::TweenManager::Kill(slider);
}
