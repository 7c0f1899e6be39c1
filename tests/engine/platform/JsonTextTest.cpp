/*
 * Checks the JSON text writer: how floats are spelled and how documents are laid out in compact
 * and pretty form. Floats are tested against a table of exact spellings and then with many random
 * bit patterns, which must read back unchanged and use no more digits than the shortest form. The
 * layout tests compare whole strings, so member order, spacing and line breaks all count.
 */
#include "engine/platform/JsonText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace eng {
namespace {

TEST(JsonTextTest, FloatsAreShortestWithPointZeroOnWholeValues) {
    struct Case {
        float value;
        const char* text;
    };
    // The rows cover the sign of zero, the switch to exponents and padding. 123456792 is written
    // 123456790.0 because its first eight digits already identify the float and a zero fills the
    // last place; 1e-5 is still written out while 1e-6 and 1e15 take an exponent.
    const Case cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1.0f, "1.0"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {-2.75f, "-2.75"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100.0"},
        {123456792.0f, "123456790.0"},
        {1e-5f, "0.00001"},
        {1e-6f, "1e-06"},
        {1e15f, "1e+15"},
        {-3.5e20f, "-3.5e+20"},
        {16777216.0f, "16777216.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonText::FormatFloat(c.value), c.text) << c.value;
}

TEST(JsonTextTest, FloatTextReadsBackToTheSameFloatAndIsNoLongerThanNeeded) {
    // The fixed seed gives the same patterns in each run, so a failure can be repeated.
    std::mt19937 bits(12345);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t pattern = bits();
        float value;
        // Copying raw bits reaches subnormals, both signs and the whole exponent range, which a
        // uniform range of values would hardly touch.
        std::memcpy(&value, &pattern, sizeof value);
        // Infinities and NaN have no JSON spelling, and NaN would never compare equal to itself.
        if (!std::isfinite(value)) continue;
        const std::string text = JsonText::FormatFloat(value);
        // A JSON reader goes through double; the float must survive that too.
        ASSERT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), value) << text;
        char shortest[64];
        // Without a precision, to_chars gives the fewest digits that read back exactly; scientific
        // form keeps padding zeros out of the mantissa.
        const auto end =
            std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific).ptr;
        const std::string mantissa(shortest, std::find(shortest, end, 'e'));
        const size_t digits =
            std::count_if(mantissa.begin(), mantissa.end(), [](char c) { return c >= '0' && c <= '9'; });
        // Zeros are skipped since they may be padding: 123456790.0 counts 8, as does
        // 1.2345679e+08. A zero inside the number is skipped as well, hence "at most" and not
        // "equal".
        const size_t written = std::count_if(text.begin(), std::find(text.begin(), text.end(), 'e'),
                                             [](char c) { return c >= '1' && c <= '9'; });
        ASSERT_LE(written, digits) << text << " vs " << shortest;
    }
}

TEST(JsonTextTest, CompactTextKeepsMemberOrderAndHasNoWhitespace) {
    // ordered_json keeps insertion order, while plain json would sort "a" before "z".
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    value["z"] = 1;
    value["a"] = nlohmann::ordered_json::array({true, nullptr, 2.5, "t\"x"});
    value["m"] = nlohmann::ordered_json::object();
    value["m"]["f"] = 3.0f;
    EXPECT_EQ(JsonText::DumpCompact(value), R"({"z":1,"a":[true,null,2.5,"t\"x"],"m":{"f":3.0}})");
}

TEST(JsonTextTest, PrettyTextKeepsShortFlatContainersOnOneLine) {
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    value["list"] = {1, 2, 3};
    // array() is spelled out so the braces make a list. That list holds an object, so it isn't
    // flat and is split over lines, while the object inside stays on one.
    value["keys"] = nlohmann::ordered_json::array({nlohmann::ordered_json{{"time", 1.0f}, {"value", 0.5f}}});
    value["empty"] = nlohmann::ordered_json::array();
    EXPECT_EQ(JsonText::DumpPretty(value), "{\n"
                                           "  \"list\": [1, 2, 3],\n"
                                           "  \"keys\": [\n"
                                           "    {\"time\": 1.0, \"value\": 0.5}\n"
                                           "  ],\n"
                                           "  \"empty\": []\n"
                                           "}");
    nlohmann::ordered_json wide = nlohmann::ordered_json::object();
    // Forty numbers of five digits are 200 characters before separators. On one line the first
    // would follow the bracket directly, which is what the search looks for.
    wide["values"] = std::vector<int>(40, 12345);
    EXPECT_EQ(JsonText::DumpPretty(wide).find("[12345,"), std::string::npos) << "too wide for one line";
}

} // namespace
} // namespace eng
