#pragma once
// A gift being opened, over every panel: the box pops up, its lid flies off and the amount
// ("+500") rises out of it in coin gold (while GiftReward's coins leave it for the coin
// counter); then the whole fades and the object destroys itself. Purely a display: the
// coins were credited before it started. Its animation runs on real time, so it also plays
// while the game is frozen, and it never takes a touch.
//
// The fields are set by its template ("GiftOpenFx", built with the reward popups).
#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class CanvasGroup;
class Label;
class Transform;
} // namespace eng

class GiftOpenFx : public ZelBehaviour {
public:
    // The box and its lid (the lid flies off), the glow behind them, and the amount label.
    eng::Ref<eng::Transform> box;
    eng::Ref<eng::Transform> lid;
    eng::Ref<eng::Transform> glow;
    eng::Ref<eng::Label> amountText;
    // Fades the whole effect out at the end.
    eng::Ref<eng::CanvasGroup> group;

    // Seconds of real time from the start to the moment the lid opens and the coins leave,
    // and to the end (the object is destroyed then).
    static constexpr float kOpenTime = 0.45f;
    static constexpr float kDuration = 1.9f;

    // Plays the opening of a gift worth `coins`: the amount reads "+<coins>".
    void Play(int coins);
    // Whether the lid has opened (the coins are flying).
    bool Opened() const { return _opened; }

public: // engine hooks
    void OnDestroy() override;

private:
    void Open();

    bool _opened = false;
};
