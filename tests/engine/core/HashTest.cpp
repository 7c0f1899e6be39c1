#include "engine/core/Hash.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// Hashes are compile-time constants, so ids can be declared constexpr.
static_assert(eng::StringToHash("Movement") == eng::StringToHash("Movement"));

TEST(StringToHash, MatchesPublishedFnv1aValues) {
    struct Case {
        const char* text;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"", 0x811c9dc5u},
        {"a", 0xe40c292cu},
        {"foobar", 0xbf9cf968u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(eng::StringToHash(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(StringToHash, BytesAboveAsciiAreHashedUnsigned) {
    // A signed char would sign-extend 0xE9 and change the hash on platforms where char is signed.
    EXPECT_EQ(static_cast<std::uint32_t>(eng::StringToHash("\xE9")), (2166136261u ^ 0xE9u) * 16777619u);
}

TEST(StringToHash, DistinguishesCaseAndSpacing) {
    EXPECT_NE(eng::StringToHash("Attack Type"), eng::StringToHash("AttackType"));
    EXPECT_NE(eng::StringToHash("End"), eng::StringToHash("end"));
}

} // namespace
