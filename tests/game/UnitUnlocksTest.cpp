// Unit types bought with coins: the price paid through the game manager's money flow, the
// unlock saved at once under its own key beside the unchanged player record, a corrupt entry
// kept aside.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/EventGlobalManager.h"
#include "game/Database.h"
#include "game/GameManager.h"
#include "game/ManagersTestSupport.h"
#include "game/UnitConfig.h"
#include "game/UnitUnlocks.h"

using gametest::ManagersRig;

namespace {

UnitConfig Type(const char* id, int price) {
    UnitConfig c;
    c.id = id;
    c.price = price;
    return c;
}

class UnitUnlocksTest : public ::testing::Test {
protected:
    GameManager& CreateManager() {
        return eng::GameObject::Create("GameManager").AddComponent<GameManager>();
    }
    // What a new run would read from the file: the store opened afresh, as after a kill.
    eng::PreferenceStore Reopened() const {
        return eng::PreferenceStore(eng::PreferenceStore::Shared().File());
    }

    ManagersRig rig;
    UnitConfig free = Type("melee", 0), sword = Type("sword", 240);
};

TEST_F(UnitUnlocksTest, BuyingWithExactlyEnoughAndWithOneCoinTooFew) {
    GameManager& gm = CreateManager();
    std::vector<bool> announced;
    rig.hub->OnMoneyChange.AddListener(this, 1, [&](bool ok) { announced.push_back(ok); });

    gm.data.user.money = 239;
    EXPECT_EQ(UnitUnlocks::Buy(gm, sword), UnitUnlocks::BuyResult::NotEnoughCoins);
    EXPECT_EQ(gm.data.user.money, 239);
    EXPECT_FALSE(gm.unlocks.IsUnlocked(sword));
    EXPECT_EQ(gm.unlocks.Missing(sword, gm.data.user.money), 1);

    gm.data.user.money = 240;
    EXPECT_EQ(UnitUnlocks::Buy(gm, sword), UnitUnlocks::BuyResult::Bought);
    EXPECT_EQ(gm.data.user.money, 0);
    EXPECT_TRUE(gm.unlocks.IsUnlocked(sword));
    EXPECT_EQ(gm.unlocks.Missing(sword, 0), 0);

    gm.data.user.money = 1000;
    EXPECT_EQ(UnitUnlocks::Buy(gm, sword), UnitUnlocks::BuyResult::AlreadyUnlocked) << "never paid twice";
    EXPECT_EQ(UnitUnlocks::Buy(gm, free), UnitUnlocks::BuyResult::AlreadyUnlocked);
    EXPECT_EQ(gm.data.user.money, 1000);
    EXPECT_EQ(announced, (std::vector<bool>{false, true})) << "the counter hears both attempts";
}

TEST_F(UnitUnlocksTest, AnUnlockSurvivesAKillRightAfterThePurchaseAndTheRecordKeepsItsFormat) {
    GameManager& gm = CreateManager();
    gm.data.user.money = 500;
    ASSERT_EQ(UnitUnlocks::Buy(gm, sword), UnitUnlocks::BuyResult::Bought);
    // Killed now: no log-out save runs. The next run reads the file as it is.
    eng::PreferenceStore after = Reopened();
    EXPECT_EQ(after.GetString(UnitUnlocks::kKey).value_or(""), R"({"unlocked":["sword"]})");
    EXPECT_TRUE(UnitUnlocks::Load(after).IsUnlocked(sword));
    const auto record = Database::LoadData(after);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->user.money, 260) << "the coins were saved with the unlock";
    EXPECT_EQ(after.GetString(Database::DataKey()).value_or(""), Database::ToJson(gm.data))
        << "the player record is the same document as ever";
}

TEST_F(UnitUnlocksTest, ACorruptEntryIsKeptAsideAndOnlyTheFreeTypesRemain) {
    const std::string texts[] = {"{not json", R"({"unlocked":"sword"})", R"([1,2])",
                                 R"({"unlocked":["sword",7]})"};
    for (const std::string& text : texts) {
        eng::PreferenceStore& store = eng::PreferenceStore::Shared();
        store.DeleteAll();
        store.SetString(UnitUnlocks::kKey, text);
        store.Save();
        const UnitUnlocks read = UnitUnlocks::Load(store);
        EXPECT_TRUE(read.IsUnlocked(free)) << text;
        EXPECT_FALSE(read.IsUnlocked(sword)) << text;
        EXPECT_FALSE(store.HasKey(UnitUnlocks::kKey)) << text;
        int kept = 0;
        const eng::PreferenceStore onDisk = Reopened();
        for (const auto& [key, value] : onDisk.Entries())
            kept += key.rfind(std::string(UnitUnlocks::kKey) + ".corrupt-", 0) == 0 && value == text;
        EXPECT_EQ(kept, 1) << "kept aside on disk: " << text;
    }
    // Ids the configuration does not know (any more) are kept, not thrown away.
    UnitUnlocks read;
    std::string error;
    ASSERT_TRUE(UnitUnlocks::FromJson(R"({"unlocked":["retired","sword"]})", read, error));
    EXPECT_EQ(read.ToJson(), R"({"unlocked":["retired","sword"]})");
}

} // namespace
