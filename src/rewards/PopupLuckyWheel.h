#pragma once
// The lucky wheel: eight slots (one gift, seven coin amounts drawn from the configuration at
// every opening), a free spin once per freeSpinInterval of local time since the last free
// spin, and a bonus spin at any time while the wheel is at rest. Every spin advances the
// progress counter (1 to 10, then 1) and turns the wheel for 5 seconds (OutQuad) to an
// absolute angle that brings the paying slot under the fixed pointer at the top.
//
// Slot i sits at +45 degrees x i on the wheel; the wheel turns clockwise (the angle
// decreases). Nothing is saved here: the record is written at the next log-out point.
#include <vector>

#include "engine/core/Object.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Label;
class Transform;
} // namespace eng
class EventGlobalManager;
class LuckyWheelProgress;
class WheelItem;
class ZelButton;

class PopupLuckyWheel : public ConcretePanel<PopupLuckyWheel, UiPanelType::PopupLuckyWheel> {
public:
    static constexpr float kSlotAngle = 45.0f;
    static constexpr float kSpinTime = 5.0f;
    // The progress counter runs 1..kMaxProgress.
    static constexpr int kMaxProgress = 10;

    // Set in the template.
    std::vector<eng::Ref<WheelItem>> wheelItems;
    eng::Ref<eng::Transform> spin;
    eng::Ref<ZelButton> spinBtn;
    eng::Ref<eng::Label> spinBtnLabel;
    // Percent chance (0 to 100) that a spin lands on the gift slot.
    float giftRate = 0.0f;
    eng::Ref<LuckyWheelProgress> luckyWheelProgress;

    // Seconds to the next free spin: freeSpinInterval minus the whole seconds since the last
    // free spin (local time); below 0 once a free spin is available.
    static int GetRemainTime();

    // Bound to the free-spin button: a spin, then the free spin is used (the button waits
    // for the next one). Ignored while the wheel turns.
    void FreeSpin();
    // Bound to the bonus-spin button: a spin, leaving the free spin as it is. Ignored while
    // the wheel turns.
    void SpinAds();

    bool IsSpinning() const { return _isSpinning; }
    int GiftRewardIndex() const { return _giftRewardIndex; }
    // The slot under the pointer when the wheel's angle about the screen axis is `degrees`.
    int SlotUnderPointer(float degrees) const;
    // The slot under the pointer now.
    int SlotUnderPointer() const;

    void OnAppear() override;
    void OnDisappear() override;

protected:
    void RegisterEvent() override;
    void UnregisterEvent() override;

private:
    void Init();
    void InitItems();
    // Enables the free-spin button once a free spin is available; until then its label
    // counts down.
    void UpdateSpinBtn();
    void Spin();
    int GetRandomCoinItemIndex() const;

    bool _isSpinning = false;
    int _giftRewardIndex = 0;
    eng::Ref<EventGlobalManager> _hub;
};
