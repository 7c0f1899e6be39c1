#include "rewards/PopupLuckyWheel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "rewards/LuckyWheelProgress.h"
#include "rewards/WheelItem.h"
#include "ui/ZelButton.h"

int PopupLuckyWheel::GetRemainTime() {
    const GameManager* gm = GameManager::Instance();
    const ConfigAssets* assets = ConfigManager::Assets();
    if (!gm || !assets) return INT_MAX;
    const std::int64_t elapsed =
        (DateTime::Now() - gm->data.user.lastFreeSpinTime).count() / DateTime::TicksPerSecond;
    // An elapsed time beyond an int counts as the largest int. A last spin far in the future
    // (a clock set back, a damaged record) is clamped too, so the difference cannot overflow.
    const std::int64_t whole = std::clamp<std::int64_t>(elapsed, INT_MIN / 2, INT_MAX);
    const std::int64_t remain = assets->gameCfg.extraFeatureConfig.freeSpinInterval - whole;
    return static_cast<int>(std::clamp<std::int64_t>(remain, INT_MIN, INT_MAX));
}

void PopupLuckyWheel::FreeSpin() {
    if (_isSpinning) return;
    Spin();
    if (ZelButton* b = spinBtn.Get()) b->interactable = false;
    if (GameManager* gm = Gm()) gm->data.user.lastFreeSpinTime = DateTime::Now();
}

void PopupLuckyWheel::SpinAds() {
    if (_isSpinning) return;
    Spin();
}

int PopupLuckyWheel::SlotUnderPointer(float degrees) const {
    const int count = std::max<int>(1, static_cast<int>(wheelItems.size()));
    // Slot i points up when the wheel's angle is -45 x i (mod 360).
    const long steps = std::lround(-degrees / kSlotAngle);
    return static_cast<int>(((steps % count) + count) % count);
}

int PopupLuckyWheel::SlotUnderPointer() const {
    const eng::Transform* wheel = spin.Get();
    return wheel ? SlotUnderPointer(wheel->GetLocalEulerAngles().z) : 0;
}

void PopupLuckyWheel::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    Init();
}

void PopupLuckyWheel::OnDisappear() { ConcretePanel::OnDisappear(); }

void PopupLuckyWheel::RegisterEvent() {
    if (EventGlobalManager* hub = Evm()) {
        _hub = hub;
        hub->OnEverySecondTick.AddListener(this, &PopupLuckyWheel::UpdateSpinBtn);
    }
}

void PopupLuckyWheel::UnregisterEvent() {
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnEverySecondTick.RemoveListener(this, &PopupLuckyWheel::UpdateSpinBtn);
}

void PopupLuckyWheel::Init() {
    // NOTE: a spin still turning when the popup closed pays when its turn ends; reopening
    // finds the wheel at rest only then (the flag stays until the tween completes).
    if (!(spin && eng::TweenManager::IsTweening(spin.Get()))) _isSpinning = false;
    InitItems();
    UpdateSpinBtn();
    if (LuckyWheelProgress* progress = luckyWheelProgress.Get()) progress->Init();
}

void PopupLuckyWheel::InitItems() {
    const int count = static_cast<int>(wheelItems.size());
    if (count == 0) return;
    // A spin still turning keeps its slots: the paying slot must stay the one it aims at.
    if (_isSpinning) return;
    _giftRewardIndex = eng::Random::Range(0, count);
    const ConfigManager* cfg = Cfg();
    std::vector<int> pool =
        cfg ? cfg->gameCfg.extraFeatureConfig.luckyWheelCoinRewardValues : std::vector<int>{};
    for (int i = 0; i < count; ++i) {
        WheelItem* item = wheelItems[i].Get();
        if (!item) continue;
        if (i == _giftRewardIndex) {
            item->InitGift();
            continue;
        }
        // The loader guarantees one value per coin slot; an exhausted pool pays 0.
        int value = 0;
        if (!pool.empty()) {
            const int pick = eng::Random::Range(0, static_cast<int>(pool.size()));
            value = pool[pick];
            pool.erase(pool.begin() + pick);
        }
        item->InitCoin(value);
    }
}

void PopupLuckyWheel::UpdateSpinBtn() {
    ZelButton* button = spinBtn.Get();
    if (!button || button->interactable) return;
    const int remain = GetRemainTime();
    eng::Label* label = spinBtnLabel.Get();
    if (remain >= 0) {
        if (label) label->text = Utils::ToTimeFormat(remain);
    } else {
        if (label) label->text = "Spin";
        button->interactable = true;
    }
}

int PopupLuckyWheel::GetRandomCoinItemIndex() const {
    const int count = static_cast<int>(wheelItems.size());
    if (count < 2) return 0;
    int index = _giftRewardIndex;
    while (index == _giftRewardIndex) index = eng::Random::Range(0, count);
    return index;
}

void PopupLuckyWheel::Spin() {
    const int count = static_cast<int>(wheelItems.size());
    GameManager* gm = Gm();
    if (count == 0 || !gm) return;
    _isSpinning = true;
    int& counter = gm->data.user.luckyWheelProgress;
    if (counter >= kMaxProgress || counter < 0) counter = 0;
    ++counter;
    if (LuckyWheelProgress* progress = luckyWheelProgress.Get()) progress->UpdateProgress();

    const float draw = eng::Random::Range(0.0f, 100.0f);
    const int target = draw < giftRate ? _giftRewardIndex : GetRandomCoinItemIndex();
    const int turns = eng::Random::Range(5, 8);
    const int t = target + turns * count;
    eng::Ref<WheelItem> rewarded = wheelItems[t % count];
    eng::Ref<PopupLuckyWheel> self(this);
    auto done = [self, rewarded] {
        if (PopupLuckyWheel* popup = self.Get()) popup->_isSpinning = false;
        if (WheelItem* item = rewarded.Get()) item->Claim();
    };
    eng::Transform* wheel = spin.Get();
    if (!wheel) {
        done();
        return;
    }
    eng::TweenManager::Kill(wheel);
    // NOTE: whole turns need the beyond-360 mode: the shortest way to the absolute angle
    // would turn the wheel less than half a turn.
    eng::DoLocalRotate(*wheel, glm::vec3(0, 0, -kSlotAngle * static_cast<float>(t)), kSpinTime,
                       eng::RotateMode::FastBeyond360)
        .SetEase(eng::EasingType::OutQuad)
        .SetUnscaledTime()
        .OnComplete(done);
}
