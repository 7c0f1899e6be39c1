#pragma once
// The unit types the player has bought with coins. A type whose price is 0 is free from the
// start and needs no entry; the others are usable once bought.
//
// Stored under its own key "UnitUnlocks" of the preference store, beside the player record
// (whose format stays as it is), as {"unlocked":["sword","archer"]} in the order bought. Ids
// the configuration no longer knows are kept, so a type that comes back is still owned. An
// entry that cannot be read is kept aside under "UnitUnlocks.corrupt-<time>" and reported,
// and reading starts with nothing bought (the free types stay usable).
//
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class PreferenceStore;
}
class GameManager;
struct UnitConfig;

class UnitUnlocks {
public:
    static constexpr const char* kKey = "UnitUnlocks";

    // What a purchase came to.
    enum class BuyResult {
        Bought,          // paid and unlocked, saved
        AlreadyUnlocked, // free or bought before: nothing paid
        NotEnoughCoins,  // the balance is below the price: nothing changed
    };

    // The entry of `store` (nothing bought when there is none; a corrupt one is kept aside).
    static UnitUnlocks Load(eng::PreferenceStore& store);
    // Reads a stored text; false (and `out` empty, `error` saying why) when it is not one.
    static bool FromJson(std::string_view text, UnitUnlocks& out, std::string& error);
    std::string ToJson() const;

    // Free (price 0) or bought.
    bool IsUnlocked(const UnitConfig& type) const;
    bool Has(std::string_view id) const;
    // Records `id` as bought (once).
    void Add(const std::string& id);
    const std::vector<std::string>& Ids() const { return _ids; }

    // Buys `type` for its price with the game manager's coins: SpendMoney (which announces
    // OnMoneyChange with the outcome), then the unlock is recorded and, in one write of the
    // shared preference store, saved together with the player record, so neither the coins
    // nor the type can be lost or gained by a kill right after. The manager's `unlocks` is
    // the list changed.
    static BuyResult Buy(GameManager& manager, const UnitConfig& type);
    // Coins still missing to buy `type` with `money` (0 when affordable or unlocked).
    int Missing(const UnitConfig& type, int money) const;

private:
    std::vector<std::string> _ids;
};
