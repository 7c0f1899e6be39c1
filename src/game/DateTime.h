#pragma once
// A date and time of day with 100-nanosecond resolution from 0001-01-01T00:00:00 (the
// proleptic Gregorian calendar), tagged as local, UTC or unspecified. Local values are wall
// clock times of the device's time zone (the TZ rules of the C library).
//
// Arithmetic and comparisons use the ticks alone, whatever the kind: the difference of two
// local times is a wall-clock difference.
#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind : int {
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

class DateTime {
public:
    // 100-nanosecond ticks.
    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // The source of the current instant (UTC); tests install a fixed one.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999

    // The minimum value, 0001-01-01T00:00:00, unspecified.
    DateTime() = default;
    // The given calendar date and time of day. Out-of-range fields assert and give MinValue.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    // Ticks clamped to the valid range.
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    // The device's local date and time (of the installed clock).
    static DateTime Now();
    static DateTime UtcNow();
    // Replaces the source of Now and UtcNow; an empty clock restores the system clock.
    static void SetClock(Clock clock);

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Ticks past the whole second (0 to 9,999,999).
    int SubsecondTicks() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;

    // This instant as a local time of the device's zone (a local value is returned as is;
    // an unspecified value is taken as UTC).
    DateTime ToLocalTime() const;
    // This instant in UTC (a UTC value is returned as is; an unspecified value is taken as
    // local).
    DateTime ToUniversalTime() const;
    // The offset from UTC: the device zone's offset at this wall time for local and
    // unspecified values, zero for UTC values.
    std::chrono::seconds UtcOffset() const;

    // ISO 8601 with the second's fraction (trailing zeros dropped, absent when zero) and,
    // for a local value, its offset ("2024-03-05T14:07:09.25+01:00"); "Z" ends a UTC value,
    // nothing an unspecified one ("0001-01-01T00:00:00").
    std::string ToIsoString() const;
    // Reads the form above (1 to 7 fraction digits). A value with an offset or "Z" comes back
    // as the same instant in local time; one without stays as written, unspecified. None for
    // any other text or a date outside the calendar.
    static std::optional<DateTime> ParseIso(std::string_view text);

    DateTime operator+(Duration d) const { return FromTicks(_ticks + d.count(), _kind); }
    DateTime operator-(Duration d) const { return FromTicks(_ticks - d.count(), _kind); }
    Duration operator-(const DateTime& other) const { return Duration(_ticks - other._ticks); }
    bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

private:
    DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};
