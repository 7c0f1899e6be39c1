#pragma once
// Sound effect identifiers; each maps to one clip through SoundConfig::GetAudio.
#include <optional>
#include <string_view>

enum class TypeSound : int {
    None = -1, // plays nothing
    Button = 0,
    OpenPopup = 1,
    ClosePopup = 2,
    Hit1 = 3,
    Hit2 = 4,
    Hit3 = 5,
    Hit4 = 6,
    Hit5 = 7,
    Dead1 = 8,
    Dead2 = 9,
    Dead3 = 10,
    Dead4 = 11,
    Dead5 = 12,
    BattleEnd = 13,
};

// Number of playable sound types (None excluded).
inline constexpr int kTypeSoundCount = 14;

// The enumerator's name ("Hit3"); "None" for None and for values outside the range.
std::string_view TypeSoundName(TypeSound type);
// The sound type with this exact (case-sensitive) name; none for an unknown name.
std::optional<TypeSound> TypeSoundFromName(std::string_view name);
