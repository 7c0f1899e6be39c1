// Buying a locked unit type on the arrange-team screen, by injected taps through the real
// ray caster: the padlock and the price on the bar, the purchase popup with and without
// enough coins, the money flow and the type usable at once.
#include "screens/ScreenRig.h"

#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "game/GameManager.h"
#include "game/UnitUnlocks.h"
#include "popups/PopupUnlockUnit.h"
#include "ui/SpawnUnitButton.h"
#include "ui/ZelButton.h"

namespace screentest {
namespace {

// Taps unit types on the team bar and follows a purchase through popup, coins, lock state and
// saved unlocks. An index means the same type in the configuration and on the bar, so Type(i) and
// Toggle(i) belong together. The tests set the coin balance directly in the game manager's record
// before tapping, and the helpers look up the current screen or state at each call.
class UnitUnlockScreenTest : public ScreenRig {
protected:
    // The cast is unchecked and relies on the bar's toggles being SpawnUnitButtons; at() does
    // check the index.
    SpawnUnitButton& Toggle(int index) {
        return static_cast<SpawnUnitButton&>(*ArrangeTeamScreen::Instance()->ToggleButtons().at(index));
    }
    // The first type with a price, and its toggle's index.
    int FirstLocked() const {
        // Goes by price alone, not by what has been bought. It returns -1 when no type has a
        // price, so callers assert the index before using it.
        for (int i = 0; i < TypeCount(); ++i)
            if (Type(i).price > 0) return i;
        return -1;
    }
    GameManager& Gm() { return *GameManager::Instance(); }
    bool Placing(const UnitConfig& type) {
        // The cast gives null in any other state, which counts as not placing. Types are compared
        // by address, so pass the reference from Type(), not a copy.
        auto* state = dynamic_cast<UCSpawnUnitState*>(Controller().CurrentState());
        return state && &state->Config() == &type;
    }
    bool Navigating() { return dynamic_cast<UCNavigateState*>(Controller().CurrentState()) != nullptr; }
};

TEST_F(UnitUnlockScreenTest, LockedTypesShowAPadlockAndTheirPriceAndTheFreeOnesDoNot) {
    for (int i = 0; i < TypeCount(); ++i) {
        SpawnUnitButton& t = Toggle(i);
        const bool locked = Type(i).price > 0;
        EXPECT_EQ(t.IsLocked(), locked) << Type(i).id;
        EXPECT_EQ(t.lockBadge->IsActiveSelf(), locked) << Type(i).id;
        if (locked) {
            EXPECT_EQ(t.priceLabel->text, Utils::ToFormatString(Type(i).price));
        }
    }
    EXPECT_FALSE(Toggle(0).IsLocked()) << "the brawler is free from the start";
    EXPECT_FALSE(Toggle(1).IsLocked()) << "the blade thrower is free from the start";
}

TEST_F(UnitUnlockScreenTest, OneCoinTooFewSaysWhatIsMissingAndChangesNothing) {
    const int index = FirstLocked();
    ASSERT_GE(index, 0);
    const UnitConfig& type = Type(index);
    // One below the price is the boundary case: at a price of 500 the balance is 499 and the
    // message must ask for 1 coin, in the singular.
    Gm().data.user.money = type.price - 1;
    Tap(Toggle(index));
    // Half a second for the popup to appear before its buttons are tapped.
    Frame(30);
    PopupUnlockUnit* popup = PopupUnlockUnit::Instance();
    ASSERT_NE(popup, nullptr) << "pressing a locked type asks to buy it";
    EXPECT_FALSE(Toggle(index).IsOn());
    EXPECT_TRUE(Navigating()) << "the mode is unchanged";
    EXPECT_EQ(popup->titleLabel->text, "NOT ENOUGH COINS");
    EXPECT_NE(popup->messageLabel->text.find("You need 1 more coin for the " + type.unitName),
              std::string::npos)
        << popup->messageLabel->text;
    EXPECT_NE(popup->messageLabel->text.find("daily reward"), std::string::npos) << "where coins come from";
    EXPECT_FALSE(popup->buyButton->GetGameObject().IsActiveSelf());
    Tap(*popup->okButton);
    Frame(30);
    EXPECT_EQ(PopupUnlockUnit::Instance(), nullptr);
    EXPECT_EQ(Gm().data.user.money, type.price - 1);
    EXPECT_TRUE(Toggle(index).IsLocked());
}

TEST_F(UnitUnlockScreenTest, ExactlyEnoughBuysTheTypeWhichIsPlacedAtOnceAndStaysBought) {
    const int index = FirstLocked();
    ASSERT_GE(index, 0);
    const UnitConfig& type = Type(index);
    Gm().data.user.money = type.price;
    std::vector<bool> announced;
    // Listening starts before the first tap, so a cancelled purchase that announced a money change
    // would also end up in the list.
    managers.hub->OnMoneyChange.AddListener(this, 1, [&](bool ok) { announced.push_back(ok); });
    Tap(Toggle(index));
    Frame(30);
    PopupUnlockUnit* popup = PopupUnlockUnit::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleLabel->text, PopupUnlockUnit::Title(type, 0));
    // NOT NOW keeps everything as it was.
    Tap(*popup->cancelButton);
    Frame(30);
    EXPECT_EQ(Gm().data.user.money, type.price);
    EXPECT_TRUE(Toggle(index).IsLocked());

    Tap(Toggle(index));
    Frame(30);
    // The first popup has closed, so the pointer must be fetched again.
    popup = PopupUnlockUnit::Instance();
    ASSERT_NE(popup, nullptr);
    Tap(*popup->buyButton);
    Frame(30);
    EXPECT_EQ(PopupUnlockUnit::Instance(), nullptr);
    EXPECT_EQ(Gm().data.user.money, 0);
    EXPECT_EQ(announced, std::vector<bool>{true}) << "the coin counter counts down";
    EXPECT_FALSE(Toggle(index).IsLocked());
    EXPECT_FALSE(Toggle(index).lockBadge->IsActiveSelf());
    EXPECT_TRUE(Toggle(index).IsOn()) << "usable at once";
    EXPECT_TRUE(Placing(type));
    // Loads the unlocks afresh from the preference store, which shows that the purchase was
    // written there and not just kept in memory.
    EXPECT_TRUE(UnitUnlocks::Load(eng::PreferenceStore::Shared()).IsUnlocked(type));

    // The bar built again (the next arrange-team screen) still has it unlocked.
    ArrangeTeamScreen::Show();
    // Toggle() now finds the rebuilt bar's button. No frame has run since Show(), so the lock
    // state must be right from the start.
    EXPECT_FALSE(Toggle(index).IsLocked());
    managers.hub->OnMoneyChange.RemoveListener(this, 1);
}

} // namespace
} // namespace screentest
