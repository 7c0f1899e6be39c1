/*
 * Converts sound types to their names and back through one table indexed by the enumerator's
 * value.
 */
#include "foundation/TypeSound.h"

#include <array>

namespace {
// Entries must stay in enumerator order: Hit1 has the value 3, so its name sits at index 3.
constexpr std::array<std::string_view, kTypeSoundCount> kNames = {
    "Button", "OpenPopup", "ClosePopup", "Hit1",  "Hit2",  "Hit3",  "Hit4",
    "Hit5",   "Dead1",     "Dead2",      "Dead3", "Dead4", "Dead5", "BattleEnd",
};
} // namespace

std::string_view TypeSoundName(TypeSound type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kTypeSoundCount) return "None";
    return kNames[static_cast<size_t>(index)];
}

std::optional<TypeSound> TypeSoundFromName(std::string_view name) {
    if (name == "None") return TypeSound::None;
    // An unknown name or another case, such as "hit1", matches no entry.
    for (int i = 0; i < kTypeSoundCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<TypeSound>(i);
    return std::nullopt;
}
