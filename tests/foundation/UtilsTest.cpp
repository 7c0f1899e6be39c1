/*
 * Exercises the Utils functions that work without a scene: time and number texts, bit flags,
 * rounding and angles, picks from collections, and names read from a JSON list. Most tests walk a
 * table of inputs and expected results that includes the edges of the integer types. The name
 * tests share a fixture that stands between Utils and the outside: it supplies the JSON text
 * through a provider callback, counts the requests and collects the log lines. The random
 * generator and the provider are global state, so tests seed the one and the fixture resets the
 * other.
 */
#include "foundation/Utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <list>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// ---------------------------------------------------------------- countdowns

TEST(UtilsTime, CountdownTexts) {
    struct Case {
        std::int64_t seconds;
        const char* full;
        const char* compact;
    };
    // The full form shows at most the two largest units and the compact form keeps them all. 90061
    // is one day, one hour, one minute and one second: the full form drops the day and the seconds
    // to give "1h 01m", while the compact form counts the day as 24 hours and gives "25:01:01".
    // Zero is empty in one and "00:00" in the other, and negative times are empty in both.
    const Case cases[] = {
        {-1, "", ""},
        {0, "", "00:00"},
        {7, "7s", "00:07"},
        {59, "59s", "00:59"},
        {60, "01m 00s", "01:00"},
        {65, "01m 05s", "01:05"},
        {3599, "59m 59s", "59:59"},
        {3600, "1h 00m", "1:00:00"},
        {86399, "23h 59m", "23:59:59"},
        {86400, "0h 00m", "24:00:00"}, // whole days are dropped only by the full form
        {90061, "1h 01m", "25:01:01"},
        {10'000'000'000, "17h 46m", "2777777:46:40"}, // beyond the range of int
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::ToTimeFormat(c.seconds), c.full) << c.seconds;
        EXPECT_EQ(Utils::ToTimeFormatCompact(c.seconds), c.compact) << c.seconds;
        // The int overloads must agree with the 64-bit ones, but only where the value fits:
        // casting 10'000'000'000 to int would test a different number.
        if (c.seconds >= INT_MIN && c.seconds <= INT_MAX) {
            EXPECT_EQ(Utils::ToTimeFormat(static_cast<int>(c.seconds)), c.full);
            EXPECT_EQ(Utils::ToTimeFormatCompact(static_cast<int>(c.seconds)), c.compact);
        }
    }
}

// ---------------------------------------------------------------- numbers

TEST(UtilsNumbers, IntegersAreGroupedByThousandsWithTheirSign) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // The sign is not counted as a digit, so -999 gets no comma. INT64_MIN has no positive
    // counterpart in its own type, so negating it to format the digits would overflow.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1234, "-1,234"},
        {-999, "-999"},
        {1'200'000, "1,200,000"},
        {100'000, "100,000"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ToFormatString(c.value), c.text) << c.value;
    EXPECT_EQ(Utils::ToFormatString(INT_MIN), "-2,147,483,648");
    EXPECT_EQ(Utils::ToQuantityString(1500), "x1,500");
    // The "x" goes in front of the sign, not between the sign and the digits.
    EXPECT_EQ(Utils::ToQuantityString(std::int64_t{-2000}), "x-2,000");
}

TEST(UtilsNumbers, DoublesRoundHalfAwayFromZero) {
    struct Case {
        double value;
        const char* text;
    };
    // Halves move away from zero, so 2.5 gives 3 where rounding to even would give 2. Rounding
    // -0.4 produces a negative zero, which must still print as "0", and NaN has a text of its own.
    const Case cases[] = {
        {0.0, "0"},
        {0.49, "0"},
        {0.5, "1"},
        {2.5, "3"},
        {-2.5, "-3"},
        {-0.4, "0"}, // no "-0"
        {1234.5, "1,235"},
        {-999.6, "-1,000"},
        {1e15, "1,000,000,000,000,000"},
        {std::nan(""), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ToFormatString(c.value), c.text) << c.value;
    EXPECT_EQ(Utils::ToQuantityString(1499.5), "x1,500");
}

TEST(UtilsNumbers, CountFormatAndTierNumerals) {
    EXPECT_EQ(Utils::ToCountFormat(7, 3), "007");
    EXPECT_EQ(Utils::ToCountFormat(1234, 2), "1234");
    EXPECT_EQ(Utils::ToCountFormat(0, 0), "0");
    // Padding goes in front of the whole text, sign included: "-5" has two characters, so a width
    // of 3 adds one zero before the minus.
    EXPECT_EQ(Utils::ToCountFormat(-5, 3), "0-5");
    const char* numerals[] = {"I", "II", "III", "IV"};
    for (int tier = 0; tier < 4; ++tier) EXPECT_EQ(Utils::GetRomanNumeralsForShipTier(tier), numerals[tier]);
    // Tiers run from 0 to 3, and a number on either side of that range gives an empty text.
    EXPECT_EQ(Utils::GetRomanNumeralsForShipTier(4), "");
    EXPECT_EQ(Utils::GetRomanNumeralsForShipTier(-1), "");
}

TEST(UtilsFlags, RaiseDownAndCheckIncludingTheSignBit) {
    int flags = 0;
    flags = Utils::RaiseFlag(flags, 0);
    flags = Utils::RaiseFlag(flags, 31);
    // Bits 0 and 31 together are 0x80000001. Bit 31 is the sign bit of an int, so the flags become
    // negative, and clearing bit 0 then leaves exactly INT_MIN.
    EXPECT_EQ(flags, static_cast<int>(0x80000001u));
    EXPECT_TRUE(Utils::CheckFlag(flags, 31));
    EXPECT_FALSE(Utils::CheckFlag(flags, 1));
    flags = Utils::DownFlag(flags, 0);
    EXPECT_EQ(flags, INT_MIN);
    EXPECT_EQ(Utils::DownFlag(flags, 5), INT_MIN); // clearing a clear bit changes nothing

    // The 64-bit argument selects the wide overload. Passing a plain 0 would pick the int one,
    // which has no bit 40.
    std::int64_t wide = Utils::RaiseFlag(std::int64_t{0}, 40);
    wide = Utils::RaiseFlag(wide, 63);
    EXPECT_TRUE(Utils::CheckFlag(wide, 40));
    EXPECT_TRUE(Utils::CheckFlag(wide, 63));
    EXPECT_FALSE(Utils::CheckFlag(wide, 8)); // bit 40 must not alias bit 8
    EXPECT_EQ(Utils::DownFlag(wide, 63), std::int64_t{1} << 40);
}

// ---------------------------------------------------------------- vectors

TEST(UtilsVectors, RoundAndClampAngle) {
    // The second argument is the number of decimals: -1.2355 to two places becomes -1.24. With
    // none, halves go away from zero for either sign, so 0.5 gives 1 and -0.5 gives -1.
    EXPECT_EQ(Utils::Round(glm::vec3(1.2345f, -1.2355f, 2.0f), 2), glm::vec3(1.23f, -1.24f, 2.0f));
    EXPECT_EQ(Utils::Round(glm::vec2(0.5f, -0.5f), 0), glm::vec2(1.0f, -1.0f));
    struct Case {
        float degrees, min, max, expected;
    };
    // The angle is first brought into the range above -180 up to and including 180, then clamped.
    // So 190 becomes -170, -180 becomes 180, and two full turns back become 0, while 45 is already
    // in range and is cut to 30.
    const Case cases[] = {
        {350.0f, -30.0f, 30.0f, -10.0f}, // 350 is -10
        {190.0f, -180.0f, 180.0f, -170.0f}, {-180.0f, -180.0f, 180.0f, 180.0f},
        {45.0f, -30.0f, 30.0f, 30.0f},      {-720.0f, -30.0f, 30.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Utils::ClampAngle(c.degrees, c.min, c.max), c.expected) << c.degrees;
}

// ---------------------------------------------------------------- collection picks

TEST(UtilsPicks, LastAndRandomElement) {
    std::vector<int> values = {4, 5, 6};
    const std::vector<int> empty;
    // The result is a pointer into the collection, which leaves null free to mean that there was
    // no element.
    ASSERT_NE(Utils::GetLast(values), nullptr);
    EXPECT_EQ(*Utils::GetLast(values), 6);
    EXPECT_EQ(Utils::GetLast(empty), nullptr);

    // A list has no random access: the pick walks to the index.
    std::list<std::string> words = {"a", "b", "c"};
    // A fixed seed makes the draws repeatable. A hundred picks from three words must turn up all
    // three, so no index is left out, the last one included.
    eng::Random::InitState(4);
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) seen.insert(*Utils::GetRandom(words));
    EXPECT_EQ(seen.size(), 3u);

    eng::Random::InitState(4);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(*Utils::GetRandom(values));
    // Going back to the same seed must replay the same ten picks, so GetRandom draws from this
    // generator and no other source.
    eng::Random::InitState(4);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(*Utils::GetRandom(values), first[static_cast<std::size_t>(i)]);
}

// ---------------------------------------------------------------- names

std::string ReadFixture(const char* name) {
    // BS_TEST_DIR is the root of the test folder. A file that cannot be opened gives an empty
    // string here, not an error, so the failure would show up in the test that uses the text.
    std::ifstream file(std::string(BS_TEST_DIR) + "/foundation/fixtures/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class UtilsNames : public ::testing::Test {
protected:
    void SetUp() override {
        // Errors go to one list and lines of every other level go to warnings.
        _previousSink = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
            (level == eng::LogLevel::Error ? errors : warnings).emplace_back(text);
        });
    }
    void TearDown() override {
        // Both the provider and the sink hold a pointer to this fixture, so both must be replaced
        // before it is destroyed.
        Utils::SetNameListProvider(nullptr);
        eng::Log::SetSink(_previousSink);
    }

    // Serves `text` as the names asset and counts how often it is asked for.
    void Provide(std::string text) {
        // The provider hands out a pointer, so the text is kept in the fixture, where it outlives
        // the call. Setting a provider also makes Utils forget its earlier result, which is why a
        // test can call this several times with different texts.
        _asset = std::move(text);
        Utils::SetNameListProvider([this]() -> const std::string* {
            ++requests;
            return &_asset;
        });
    }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    int requests = 0;

private:
    std::string _asset;
    eng::Log::Sink _previousSink;
};

TEST_F(UtilsNames, RanksCycleThroughTheListAndNegativeRanksWrapFromTheEnd) {
    Provide(ReadFixture("names3.json"));
    struct Case {
        int rank;
        const char* name;
    };
    // A negative rank counts back from the end, so -1 is the last name. For INT_MIN the remainder
    // by 3 is -2, and adding 3 gives index 1, "Bravo".
    const Case cases[] = {{0, "Alpha"}, {1, "Bravo"},    {2, "Charlie"}, {3, "Alpha"},
                          {4, "Bravo"}, {-1, "Charlie"}, {-3, "Alpha"},  {INT_MIN, "Bravo"}};
    for (const Case& c : cases) EXPECT_EQ(Utils::GetNameByRank(c.rank), c.name) << c.rank;
    EXPECT_EQ(requests, 1); // parsed once, never re-read
    EXPECT_TRUE(errors.empty());
}

TEST_F(UtilsNames, RandomNamesAreDistinctEntriesOfTheList) {
    Provide(ReadFixture("names3.json"));
    eng::Random::InitState(10);
    const std::vector<std::string> all = {"Alpha", "Bravo", "Charlie"};
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 40; ++i) {
        std::vector<std::string> names = Utils::GetRandomNames(3);
        orders.insert(names);
        // Sorting removes the drawn order, so the comparison shows that all three names came up
        // once each. The unsorted copy has already been kept in orders.
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names, all);
    }
    EXPECT_GT(orders.size(), 1u); // the order is drawn, not the list's
    EXPECT_EQ(Utils::GetRandomNames(2).size(), 2u);
    EXPECT_TRUE(Utils::GetRandomNames(0).empty());
    // A negative count is treated like zero and gives an empty list without an error.
    EXPECT_TRUE(Utils::GetRandomNames(-2).empty());
    const std::string one = Utils::GetRandomName();
    EXPECT_NE(std::find(all.begin(), all.end(), one), all.end());
}

TEST_F(UtilsNames, AskingForMoreNamesThanTheListHoldsFailsLoudly) {
    Provide(ReadFixture("names3.json"));
    const std::string message = "Asking for more random names than there actually are!";
    try {
        Utils::GetRandomNames(4);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), message);
    }
    // The failure is reported twice over: as an exception to the caller and as one log line with
    // the same text.
    EXPECT_EQ(errors, std::vector<std::string>{message});
}

TEST_F(UtilsNames, MissingAssetAnswersEmptyAndIsAskedForAgainLater) {
    Utils::SetNameListProvider([this]() -> const std::string* {
        ++requests;
        return nullptr;
    });
    EXPECT_EQ(Utils::GetNameByRank(1), "");
    EXPECT_EQ(Utils::GetRandomName(), "");
    EXPECT_TRUE(Utils::GetRandomNames(2).empty());
    // A missing asset is not remembered: three calls ask and complain three times, so a list that
    // turns up later can still be used.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("missing"), std::string::npos);

    Utils::SetNameListProvider(nullptr);
    EXPECT_EQ(Utils::GetNameByRank(0), "");

    Provide(R"({"names": ["Solo"]})");
    // With a single name every rank leads to index 0.
    EXPECT_EQ(Utils::GetNameByRank(5), "Solo");
}

TEST_F(UtilsNames, UnusableAssetIsReportedOnceWithWhatWasWrong) {
    struct Case {
        const char* text;
        const char* complaint;
    };
    // Each text fails at a different stage: syntax, number range, the outer type, the member, its
    // type, its elements, and last the length. 1e500 is well-formed JSON but too large for a
    // double, so it gets a complaint of its own.
    const Case cases[] = {
        {"{ names: [", "not valid JSON"},
        {R"({"names": ["Alpha", 1e500]})", "number overflow"},
        {R"(["Alpha"])", "expected a JSON object"},
        {R"({"list": ["Alpha"]})", "missing member 'names'"},
        {R"({"names": "Alpha"})", "must be an array of strings"},
        {R"({"names": ["Alpha", 3]})", "names[1] must be a string"},
        {R"({"names": []})", "is empty"},
    };
    for (const Case& c : cases) {
        errors.clear();
        requests = 0;
        Provide(c.text);
        EXPECT_EQ(Utils::GetNameByRank(0), "") << c.text;
        EXPECT_EQ(Utils::GetRandomName(), "") << c.text;
        // Two calls make one request and one error, so a bad asset is remembered as unusable,
        // whereas a missing one is asked for again.
        EXPECT_EQ(requests, 1) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.complaint), std::string::npos) << errors[0];
    }
}

TEST_F(UtilsNames, UnknownMembersAreWarnedAboutButDoNotStopTheList) {
    // An extra member costs one warning that names it, and the list beside it is still read.
    Provide(R"({"names": ["Alpha"], "version": 2})");
    EXPECT_EQ(Utils::GetNameByRank(0), "Alpha");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("version"), std::string::npos);
}

} // namespace
