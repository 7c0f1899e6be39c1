#pragma once
// Stable 32-bit string hashes for identifiers looked up by name (animator parameters,
// asset keys). The value depends only on the bytes of the text, never on the platform
// or the build, so hashes may be stored and compared across runs.
#include <cstdint>
#include <string_view>

namespace eng {

// FNV-1a (32-bit) of the text's bytes, reinterpreted as a signed integer.
constexpr std::int32_t StringToHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

} // namespace eng
