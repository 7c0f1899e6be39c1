/*
 * Runs GetPrefix and GetContent over a table of texts split at the first underscore: "a_b_c" gives
 * "a" and "b_c", while a text without an underscore gives an empty string for both.
 */
#include "foundation/StringExtensions.h"

#include <gtest/gtest.h>

namespace {

TEST(StringExtensions, SplitsAtTheFirstUnderscore) {
    struct Case {
        const char* text;
        const char* prefix;
        const char* content;
    };
    const Case cases[] = {
        {"coin_100", "coin", "100"}, {"a_b_c", "a", "b_c"}, {"_x", "", "x"}, {"x_", "x", ""},
        {"plain", "", ""},           {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtensions::GetPrefix(c.text), c.prefix) << c.text;
        EXPECT_EQ(StringExtensions::GetContent(c.text), c.content) << c.text;
    }
}

} // namespace
