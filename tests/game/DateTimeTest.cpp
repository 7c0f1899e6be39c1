/*
 * Checks date values that are stored as ticks with a kind, and their ISO text form. Local values
 * are written with the offset of the current time zone, UTC values with Z and unspecified ones
 * with nothing; parsing reverses this and converts a given offset to the zone of the device.
 * Results depend on the zone and the clock, so tests that need them install scoped replacements
 * first.
 */
#include "game/DateTime.h"

#include <gtest/gtest.h>

#include "game/GameTestSupport.h"

namespace {

using gametest::ScopedClock;
using gametest::ScopedTimeZone;
using gametest::UnixTime;

constexpr std::int64_t kTicksPerSecond = DateTime::TicksPerSecond;

// Tick 0 is the first midnight of year 1. Its kind is unspecified, so it is written without an
// offset and reads the same in every zone.
TEST(DateTimeTest, MinimumValueIsYearOneWithoutOffset) {
    const DateTime min = DateTime::MinValue();
    EXPECT_EQ(min.Ticks(), 0);
    EXPECT_EQ(min.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(min.Year(), 1);
    EXPECT_EQ(min.Month(), 1);
    EXPECT_EQ(min.Day(), 1);
    EXPECT_EQ(min.ToIsoString(), "0001-01-01T00:00:00");
}

TEST(DateTimeTest, IsoTextDropsTrailingFractionZerosAndAddsTheLocalOffset) {
    // The sign in a zone string counts westwards, so the minus here means ahead of UTC. The half
    // hour checks that the minutes of an offset are written as well.
    ScopedTimeZone zone("XXX-5:30"); // UTC+05:30, no daylight time
    struct Case {
        // A tick is 100 nanoseconds, which allows up to seven fraction digits: 5'000'000 ticks
        // give .5, and a single tick gives .0000001.
        std::int64_t extraTicks;
        const char* expected;
    };
    const Case cases[] = {
        {0, "2024-02-29T23:59:58+05:30"},
        {5'000'000, "2024-02-29T23:59:58.5+05:30"},
        {1'234'567, "2024-02-29T23:59:58.1234567+05:30"},
        {1'200'000, "2024-02-29T23:59:58.12+05:30"},
        {1, "2024-02-29T23:59:58.0000001+05:30"},
    };
    const DateTime base(2024, 2, 29, 23, 59, 58, DateTimeKind::Local);
    for (const Case& c : cases) {
        const DateTime value = base + DateTime::Duration(c.extraTicks);
        EXPECT_EQ(value.ToIsoString(), c.expected);
        // The text is read back under the same zone, so the conversion has no effect and the ticks
        // must match exactly.
        const std::optional<DateTime> back = DateTime::ParseIso(c.expected);
        ASSERT_TRUE(back) << c.expected;
        EXPECT_EQ(back->Ticks(), value.Ticks()) << c.expected;
        EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    }
}

TEST(DateTimeTest, NegativeOffsetsAndUtcAreWritten) {
    ScopedTimeZone zone("XXX3:00"); // UTC-03:00
    EXPECT_EQ(DateTime(2023, 7, 1, 8, 0, 0, DateTimeKind::Local).ToIsoString(), "2023-07-01T08:00:00-03:00");
    EXPECT_EQ(DateTime(2023, 7, 1, 8, 0, 0, DateTimeKind::Utc).ToIsoString(), "2023-07-01T08:00:00Z");
}

TEST(DateTimeTest, ParsingRejectsAnythingButTheIsoForm) {
    // Each text breaks one rule, among them: month 13, February 29 in a common year, a space
    // instead of T, hour 24, a point without digits, an offset without its colon, a character
    // after the offset, year 0 and a two-digit year.
    const char* bad[] = {
        "",
        "2024-13-01T00:00:00",
        "2023-02-29T00:00:00",
        "2024-01-01 00:00:00",
        "2024-01-01T24:00:00",
        "2024-01-01T00:00:00.",
        "2024-01-01T00:00:00+0100",
        "2024-01-01T00:00:00+01:00x",
        "0000-01-01T00:00:00",
        "24-01-01T00:00:00",
        "yesterday",
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::ParseIso(text)) << text;
}

TEST(DateTimeTest, TextWithoutOffsetStaysAsWritten) {
    const std::optional<DateTime> value = DateTime::ParseIso("2020-05-06T07:08:09.25");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Kind(), DateTimeKind::Unspecified);
    // The fraction .25 is a quarter of the ticks of one second, 2'500'000.
    EXPECT_EQ(value->Ticks(), DateTime(2020, 5, 6, 7, 8, 9).Ticks() + kTicksPerSecond / 4);
}

TEST(DateTimeTest, AnOffsetIsConvertedToTheDevicesZoneKeepingTheInstant) {
    std::optional<DateTime> read;
    {
        ScopedTimeZone tokyo("JST-9");
        const std::optional<DateTime> written = DateTime::ParseIso("2024-01-15T22:30:00.5+09:00");
        ASSERT_TRUE(written);
        // The offset in the text equals that of the device here, so the hour stays 22. The same
        // text gives hour 8 in the next block.
        EXPECT_EQ(written->Hour(), 22);
    }
    {
        ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
        read = DateTime::ParseIso("2024-01-15T22:30:00.5+09:00");
        ASSERT_TRUE(read);
        // 13:30 UTC is 08:30 in New York in January (UTC-5).
        EXPECT_EQ(read->ToIsoString(), "2024-01-15T08:30:00.5-05:00");
        EXPECT_EQ(read->ToUniversalTime().ToIsoString(), "2024-01-15T13:30:00.5Z");
    }
}

// The offset is looked up for the date being written, not for today: noon is written with -05:00
// in January and with -04:00 in July.
TEST(DateTimeTest, DaylightTimeGivesTheOffsetOfThatDate) {
    ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(DateTime(2024, 1, 10, 12, 0, 0, DateTimeKind::Local).ToIsoString(),
              "2024-01-10T12:00:00-05:00");
    EXPECT_EQ(DateTime(2024, 7, 10, 12, 0, 0, DateTimeKind::Local).ToIsoString(),
              "2024-07-10T12:00:00-04:00");
}

TEST(DateTimeTest, NowIsTheInstalledClockInLocalTime) {
    ScopedTimeZone zone("CET-1");
    ScopedClock clock(UnixTime(1'710'000'000, 123'456'700)); // 2024-03-09T16:00:00.1234567Z
    EXPECT_EQ(DateTime::UtcNow().ToIsoString(), "2024-03-09T16:00:00.1234567Z");
    EXPECT_EQ(DateTime::Now().ToIsoString(), "2024-03-09T17:00:00.1234567+01:00");
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
}

// From 23:00 to 01:30 across the new year is two and a half hours, 9000 seconds. The span since
// year 1 is about 63.9 billion seconds; a 64-bit count of nanoseconds ends near 9.2 billion
// seconds, so differences have to stay in ticks until they are cast.
TEST(DateTimeTest, DifferencesAndDatesUseTheTicks) {
    const DateTime a(2024, 12, 31, 23, 0, 0, DateTimeKind::Local);
    const DateTime b(2025, 1, 1, 1, 30, 0, DateTimeKind::Local);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(b - a).count(), 9000);
    EXPECT_LT(a, b);
    EXPECT_EQ(b.Date(), DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ((a + std::chrono::hours(1)).Year(), 2025);
    // Elapsed time since "never" is huge but representable.
    EXPECT_GT(std::chrono::duration_cast<std::chrono::seconds>(b - DateTime::MinValue()).count(),
              63'000'000'000LL);
}

} // namespace
