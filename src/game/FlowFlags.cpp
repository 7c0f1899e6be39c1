/*
 * Reads and writes two small progress values as one JSON object in the preference store. The
 * static change methods keep no copy in memory: each loads the stored flags, changes one field and
 * saves the whole object, so the other field survives. Text that cannot be parsed or has a wrongly
 * typed member is moved to a side key, and fresh flags are returned.
 */
#include "game/FlowFlags.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {
constexpr int kMaxCount = std::numeric_limits<int>::max();
}

std::string FlowFlags::ToJson(const FlowFlags& flags) {
    nlohmann::ordered_json j;
    j["tutorialSeen"] = flags.tutorialSeen;
    j["finishedBattles"] = flags.finishedBattles;
    return j.dump();
}

std::optional<FlowFlags> FlowFlags::FromJson(std::string_view text, std::string& error) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    FlowFlags flags;
    if (auto it = j.find("tutorialSeen"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "tutorialSeen is not true or false";
            return std::nullopt;
        }
        flags.tutorialSeen = it->get<bool>();
    }
    if (auto it = j.find("finishedBattles"); it != j.end()) {
        // True for signed and unsigned integers alike, but not for a number written with a
        // fraction: 3.0 is refused here.
        if (!it->is_number_integer()) {
            error = "finishedBattles is not a whole number";
            return std::nullopt;
        }
        // A count beyond int saturates rather than wrapping; a negative one reads as 0.
        const std::int64_t count =
            it->is_number_unsigned()
                ? static_cast<std::int64_t>(std::min<std::uint64_t>(it->get<std::uint64_t>(), kMaxCount))
                : it->get<std::int64_t>();
        // The unsigned branch is capped before its conversion to int64, as a huge value could
        // otherwise turn negative and clamp to 0. So 5000000000 gives 2147483647 and -3 gives 0.
        flags.finishedBattles = static_cast<int>(std::clamp<std::int64_t>(count, 0, kMaxCount));
    }
    return flags;
}

FlowFlags FlowFlags::Load() { return Load(eng::PreferenceStore::Shared()); }

FlowFlags FlowFlags::Load(eng::PreferenceStore& store) {
    const std::optional<std::string> text = store.GetString(kKey);
    if (!text) return {};
    std::string error;
    if (std::optional<FlowFlags> flags = FromJson(*text, error)) return *flags;
    eng::Log::Warning(std::string("flow flags: the stored '") + kKey + "' cannot be read (" + error +
                      "); kept as '" + kAsideKey + "', starting fresh");
    store.SetString(kAsideKey, *text);
    // With the main key gone, the next Load finds no text and returns fresh flags without
    // repeating the warning.
    store.DeleteKey(kKey);
    store.Save();
    return {};
}

void FlowFlags::Save() const { Save(eng::PreferenceStore::Shared()); }

void FlowFlags::Save(eng::PreferenceStore& store) const {
    store.SetString(kKey, ToJson(*this));
    store.Save();
}

void FlowFlags::MarkTutorialSeen() {
    FlowFlags flags = Load();
    // Skips the store write when nothing would change.
    if (flags.tutorialSeen) return;
    flags.tutorialSeen = true;
    flags.Save();
}

int FlowFlags::CountFinishedBattle() {
    FlowFlags flags = Load();
    // Stops at the largest int, since incrementing past it would be signed overflow.
    if (flags.finishedBattles < kMaxCount) ++flags.finishedBattles;
    flags.Save();
    return flags.finishedBattles;
}
