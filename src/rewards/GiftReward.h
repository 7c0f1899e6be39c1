#pragma once
// What one gift is worth, in one place for every gift of the game (the calendar's gift day,
// the lucky wheel's gift slot, the gift chest): `giftRewardValue` coins of the reward
// configuration, credited at once and shown as a gift box opening with "+<coins>", whose
// coins fly to the coin counter.
namespace eng {
class Transform;
}
class GiftOpenFx;

class GiftReward {
public:
    // The template of the opening effect (registered with the reward popups' templates).
    static constexpr const char* kFxTemplate = "GiftOpenFx";

    // Coins one gift is worth: the configuration's giftRewardValue (0 without a configuration).
    static int Value();
    // Grants one gift: credits Value() coins through GameManager::AddMoney and shows the
    // opening over every panel (see GiftOpenFx). Returns the coins credited; 0, crediting
    // nothing, without a game manager. The effect is left out when the interface or its
    // template is missing; the coins are credited all the same.
    static int Grant();
    // The opening effect shown by the last Grant, while it plays; null otherwise.
    static GiftOpenFx* Showing();
};
