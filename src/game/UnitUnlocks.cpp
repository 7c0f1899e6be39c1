/*
 * Keeps the ids of bought unit types as a list, converts it to and from JSON text, and answers
 * from it and from a type's price whether the type is usable. Load passes the stored text to
 * FromJson, which fills the list through Add. Buy takes the coins first, then changes the
 * manager's list and stores its ToJson text together with the player record.
 */
#include "game/UnitUnlocks.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Database.h"
#include "game/GameManager.h"
#include "game/UnitConfig.h"

UnitUnlocks UnitUnlocks::Load(eng::PreferenceStore& store) {
    UnitUnlocks unlocks;
    const std::optional<std::string> text = store.GetString(kKey);
    if (!text) return unlocks;
    std::string error;
    if (FromJson(*text, unlocks, error)) return unlocks;
    // The copy is set under its new key before the old entry is deleted, and one Save follows
    // both, so the unreadable text is never dropped without a copy.
    const std::string aside = Database::AsideKey(store, kKey, *text);
    store.SetString(aside, *text);
    store.DeleteKey(kKey);
    store.Save();
    eng::Log::Error(std::string("stored unit unlocks are unreadable (") + error + "); kept as '" + aside +
                    "', only the free unit types are unlocked");
    return unlocks;
}

bool UnitUnlocks::FromJson(std::string_view text, UnitUnlocks& out, std::string& error) {
    out._ids.clear();
    // The final false turns exceptions off: malformed text gives a discarded value, tested next.
    const auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        error = "the text is not valid JSON";
        return false;
    }
    const auto* list =
        document.is_object() && document.contains("unlocked") ? &document["unlocked"] : nullptr;
    if (!list || !list->is_array()) {
        error = "expected an object whose member \"unlocked\" is an array of unit type ids";
        return false;
    }
    // Items collect here first, so a bad one late in the array leaves `out` empty: ["sword", 5]
    // yields nothing, not just "sword".
    UnitUnlocks read;
    for (const auto& item : *list) {
        if (!item.is_string() || item.get<std::string>().empty()) {
            error = "\"unlocked\" holds " + item.dump() + ", expected a unit type id";
            return false;
        }
        read.Add(item.get<std::string>());
    }
    out = std::move(read);
    return true;
}

std::string UnitUnlocks::ToJson() const {
    nlohmann::json document = nlohmann::json::object();
    document["unlocked"] = _ids;
    return document.dump();
}

bool UnitUnlocks::IsUnlocked(const UnitConfig& type) const { return type.price <= 0 || Has(type.id); }

bool UnitUnlocks::Has(std::string_view id) const {
    return std::find(_ids.begin(), _ids.end(), id) != _ids.end();
}

void UnitUnlocks::Add(const std::string& id) {
    if (!Has(id)) _ids.push_back(id);
}

int UnitUnlocks::Missing(const UnitConfig& type, int money) const {
    // With price 500 and 120 coins this gives 380; with 700 coins the difference is -200 and
    // becomes 0.
    return IsUnlocked(type) ? 0 : std::max(0, type.price - money);
}

UnitUnlocks::BuyResult UnitUnlocks::Buy(GameManager& manager, const UnitConfig& type) {
    if (manager.unlocks.IsUnlocked(type)) return BuyResult::AlreadyUnlocked;
    // Once this succeeds the coins are gone, so no refusal may come between here and Add.
    if (!manager.SpendMoney(type.price)) return BuyResult::NotEnoughCoins;
    manager.unlocks.Add(type.id);
    eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    store.SetString(kKey, manager.unlocks.ToJson());
    Database::SaveData(manager.data, store); // writes both entries in one replacement of the file
    return BuyResult::Bought;
}
