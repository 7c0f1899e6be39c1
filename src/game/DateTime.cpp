/*
 * Converts between a count of 100-nanosecond ticks since 0001-01-01 and calendar fields, time
 * zones and ISO 8601 text. Fields are computed from the ticks by division, and calendar work goes
 * through std::chrono day counts shifted to 1970. Zone offsets come from the C library, by one
 * route for a UTC instant and another for a wall time. FromTicks clamps its input, which keeps
 * ticks non-negative as the field divisions require. ParseIso reverses ToIsoString but returns
 * text with an offset as local time.
 */
#include "game/DateTime.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "engine/core/Log.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kTicksPerDay = DateTime::TicksPerSecond * 86'400;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysToUnixEpoch = 719'162;
// Tick count of 1970-01-01T00:00:00: 719,162 × 864,000,000,000 = 621,355,968,000,000,000.
// Subtracting it from ticks gives the distance from the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = kDaysToUnixEpoch * kTicksPerDay;

// Returned by reference so that SetClock can assign into it. It starts empty, which UtcNow takes
// to mean the system clock, and is constructed on first use.
DateTime::Clock& InstalledClock() {
    static DateTime::Clock clock;
    return clock;
}

// Rounds towards negative infinity, where plain division rounds towards zero. Half a second before
// 1970, -5,000,000 / 10,000,000 truncates to 0; the non-zero remainder and differing signs lower
// it to -1, the second that contains the instant. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

year_month_day CivilDate(std::int64_t ticks) {
    return year_month_day{sys_days{days{ticks / kTicksPerDay - kDaysToUnixEpoch}}};
}

// Whole seconds since 1970 of a tick count read as UTC.
std::time_t UnixSeconds(std::int64_t ticks) {
    return static_cast<std::time_t>(FloorDiv(ticks - kUnixEpochTicks, DateTime::TicksPerSecond));
}

// The device zone's offset, in seconds, at the UTC instant `ticks`.
std::int64_t OffsetAtInstant(std::int64_t ticks) {
    const std::time_t seconds = UnixSeconds(ticks);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return local.tm_gmtoff;
}

// The device zone's offset, in seconds, at the local wall time `ticks`.
std::int64_t OffsetAtWallTime(std::int64_t ticks) {
    // Reads the wall time as if it were UTC, only to split it into fields; mktime then takes the
    // same fields as local time. The gap between the two readings is the offset: wall 14:00 in a
    // zone at +01:00 gives the instant 13:00, so 3600.
    const std::time_t wall = UnixSeconds(ticks);
    std::tm fields{};
    if (!gmtime_r(&wall, &fields)) return 0;
    fields.tm_isdst = -1; // let the zone's rules decide whether daylight time applies
    const std::time_t instant = std::mktime(&fields);
    // -1 is mktime's failure value; the offset is then looked up as though the wall time were a
    // UTC instant.
    if (instant == static_cast<std::time_t>(-1)) return OffsetAtInstant(ticks);
    return static_cast<std::int64_t>(wall) - static_cast<std::int64_t>(instant);
}

// Takes exactly count ASCII digits, refusing signs and spaces. pos and value change only on
// success.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& value) {
    if (pos + count > text.size()) return false;
    int result = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    pos += count;
    value = result;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

void AppendPadded(std::string& out, int value, int width) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Width is a minimum: a longer number is written whole, and max stops a negative difference
    // from being cast to a huge size.
    out.append(static_cast<size_t>(std::max(0, width - static_cast<int>(result.ptr - buffer))), '0');
    out.append(buffer, result.ptr);
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _kind(kind) {
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && date.ok() &&
                       hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
    BS_ASSERT(valid);
    // _ticks still holds its initial 0 here, so resetting the kind is enough to give MinValue.
    if (!valid) {
        _kind = DateTimeKind::Unspecified;
        return;
    }
    const std::int64_t dayNumber = sys_days{date}.time_since_epoch().count() + kDaysToUnixEpoch;
    _ticks = dayNumber * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond;
}

// Additions, subtractions of a duration and zone shifts end here, so a result just outside the
// calendar stops at its edge: MinValue minus a second is still MinValue.
DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    return DateTime(std::clamp<std::int64_t>(ticks, 0, MaxTicks), kind);
}

DateTime DateTime::UtcNow() {
    const Clock& clock = InstalledClock();
    const auto now = clock ? clock() : std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<Duration>(now.time_since_epoch());
    return FromTicks(kUnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::SetClock(Clock clock) { InstalledClock() = std::move(clock); }

int DateTime::Year() const { return static_cast<int>(CivilDate(_ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).day())); }
int DateTime::Hour() const { return static_cast<int>(_ticks % kTicksPerDay / (3600 * TicksPerSecond)); }
int DateTime::Minute() const {
    return static_cast<int>(_ticks % (3600 * TicksPerSecond) / (60 * TicksPerSecond));
}
int DateTime::Second() const { return static_cast<int>(_ticks % (60 * TicksPerSecond) / TicksPerSecond); }
int DateTime::SubsecondTicks() const { return static_cast<int>(_ticks % TicksPerSecond); }

DateTime DateTime::Date() const { return DateTime(_ticks - _ticks % kTicksPerDay, _kind); }

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return FromTicks(_ticks + OffsetAtInstant(_ticks) * TicksPerSecond, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    return FromTicks(_ticks - OffsetAtWallTime(_ticks) * TicksPerSecond, DateTimeKind::Utc);
}

std::chrono::seconds DateTime::UtcOffset() const {
    if (_kind == DateTimeKind::Utc) return std::chrono::seconds(0);
    return std::chrono::seconds(OffsetAtWallTime(_ticks));
}

std::string DateTime::ToIsoString() const {
    std::string out;
    out.reserve(33);
    AppendPadded(out, Year(), 4);
    out += '-';
    AppendPadded(out, Month(), 2);
    out += '-';
    AppendPadded(out, Day(), 2);
    out += 'T';
    AppendPadded(out, Hour(), 2);
    out += ':';
    AppendPadded(out, Minute(), 2);
    out += ':';
    AppendPadded(out, Second(), 2);
    // The non-zero test also keeps the loop finite, since 0 stays divisible by 10. 2,500,000 ticks
    // lose five zeros and become 25 with 2 digits, written .25; 500 becomes 5 with 5 digits,
    // written .00005.
    if (int fraction = SubsecondTicks(); fraction != 0) {
        int digits = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        AppendPadded(out, fraction, digits);
    }
    switch (_kind) {
        case DateTimeKind::Unspecified:
            break;
        case DateTimeKind::Utc:
            out += 'Z';
            break;
        case DateTimeKind::Local: {
            const std::int64_t offset = UtcOffset().count();
            // The sign is written separately, so hours and minutes come from the magnitude:
            // -12,600 s is 210 minutes, written -03:30.
            const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
            out += offset < 0 ? '-' : '+';
            AppendPadded(out, static_cast<int>(minutes / 60), 2);
            out += ':';
            AppendPadded(out, static_cast<int>(minutes % 60), 2);
            break;
        }
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second))
        return std::nullopt;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // Year 0 passes ok() but lies before the first tick. Checking here makes bad text yield none
    // before it can reach the constructor's assertion.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        // At most seven digits are taken; an eighth stays unread and fails the suffix check below.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 7) {
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        for (; digits < 7; ++digits) fraction *= 10;
    }
    const DateTime wall(year, month, day, hour, minute, second);
    const std::int64_t ticks = wall._ticks + fraction;

    if (pos == text.size()) return DateTime(ticks, DateTimeKind::Unspecified);
    std::int64_t offsetSeconds = 0;
    if (text[pos] == 'Z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        const bool negative = text[pos] == '-';
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!ReadDigits(text, pos, 2, offsetHours) || !Expect(text, pos, ':') ||
            !ReadDigits(text, pos, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 3600LL + offsetMinutes * 60LL) * (negative ? -1 : 1);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    // Local time is UTC plus offset, so the offset is subtracted: 14:07:09+01:00 becomes 13:07:09
    // UTC before conversion to the device's zone.
    return FromTicks(ticks - offsetSeconds * TicksPerSecond, DateTimeKind::Utc).ToLocalTime();
}
