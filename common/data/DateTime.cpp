/*
 * Converts between ticks, calendar dates, ISO 8601 text and the machine's local time. Two inverse
 * helpers map a date to a day number and back, and parsing and formatting build on them by
 * splitting ticks into whole days and the time within the day. Changes between UTC and local time
 * add or subtract the offset that the C library reports for the moment in question. Results pass
 * through the constructor that checks the range, so a conversion near either end of the range can
 * throw.
 */
#include "common/data/DateTime.h"

#include "common/utils/TimeUtil.h"
#include "engine/core/Exceptions.h"

#include <cstdio>
#include <ctime>

namespace Tolvex::Common::Data {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

// Days from 0001-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counts years from March, which puts the leap day at the end of the year. January and
    // February belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year; the 153/5 step reproduces the pattern of 31 and 30 day months.
    // For 0001-01-01 the year becomes 0 and this gives 306, which the shift by 306 below turns
    // into day 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306; // shift the 0000-03-01 epoch to 0001-01-01
}

// Inverse of DaysFromCivil. Day 0 becomes 306, giving month index 10 and day 1, which the last
// lines turn into January of year 1.
void CivilFromDays(int64_t days, int64_t& y, int64_t& m, int64_t& d) {
    days += 306;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The corrections remove the leap days counted so far, so that dividing by 365 does not run
    // into the next year early.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

bool IsLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int64_t y, int64_t m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table directly.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

} // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > kMaxTicks) {
        throw Engine::ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and "
                                                  "DateTime.MaxValue.Ticks.");
    }
}

DateTime DateTime::UtcNow() {
    return DateTime(Utils::TimeUtil::UtcNowTicks());
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

namespace {

// The machine's offset from UTC, in seconds, at the UTC moment `unixSeconds`.
int64_t LocalOffsetAt(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        // If the C library cannot convert the moment, the offset is 0 and local time equals UTC.
        return 0;
    }
    // Seconds east of UTC, including daylight saving time: 3600 for a zone one hour ahead.
    return local.tm_gmtoff;
}

} // namespace

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) {
        return *this;
    }
    const int64_t localSeconds = (_ticks - Utils::TimeUtil::kUnixEpochTicks) / kTicksPerSecond;
    // The offset of the moment itself: first guessed from the local reading, then taken at the guess.
    int64_t offset = LocalOffsetAt(localSeconds);
    // With an offset of one hour, a local 12:00 is first looked up as if it were 12:00 UTC and
    // then again at 11:00 UTC. The second lookup matters close to a daylight saving change.
    offset = LocalOffsetAt(localSeconds - offset);
    // Applied to the full ticks, so the fraction of a second survives although the lookup used
    // whole seconds.
    return DateTime(_ticks - offset * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) {
        return *this;
    }
    const int64_t unixSeconds = (_ticks - Utils::TimeUtil::kUnixEpochTicks) / kTicksPerSecond;
    return DateTime(_ticks + LocalOffsetAt(unixSeconds) * kTicksPerSecond, DateTimeKind::Local);
}

std::string DateTime::ToString() const {
    int64_t y = 0, m = 0, d = 0;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    const int64_t inDay = _ticks % kTicksPerDay;
    const int64_t seconds = inDay / kTicksPerSecond;
    int64_t fraction = inDay % kTicksPerSecond;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(y), static_cast<int>(m),
                  static_cast<int>(d), static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    std::string text = buf;
    if (fraction != 0) {
        char frac[16];
        std::snprintf(frac, sizeof frac, ".%07lld", static_cast<long long>(fraction));
        std::string f = frac;
        // Ends at a nonzero digit, because fraction is not 0 here: 5000000 gives ".5000000" and
        // then ".5".
        while (f.back() == '0') {
            f.pop_back();
        }
        text += f;
    }
    return text;
}

DateTime DateTime::Parse(std::string_view text) {
    // Copied before trimming, so that the error message shows the text as it was passed in.
    const std::string original(text);
    auto bad = [&] {
        throw Engine::FormatException("String '" + original + "' was not recognized as a valid DateTime.");
    };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    size_t pos = 0;
    // Reads exactly the given number of digits and moves pos past them. Shorter text or another
    // character fails, so a month must be written "03" and not "3".
    auto number = [&](size_t digits) -> int64_t {
        if (pos + digits > text.size()) {
            bad();
        }
        int64_t v = 0;
        for (size_t i = 0; i < digits; ++i) {
            const char c = text[pos + i];
            if (c < '0' || c > '9') {
                bad();
            }
            v = v * 10 + (c - '0');
        }
        pos += digits;
        return v;
    };
    auto expect = [&](char c) {
        if (pos >= text.size() || text[pos] != c) {
            bad();
        }
        ++pos;
    };
    const int64_t y = number(4);
    expect('-');
    const int64_t m = number(2);
    expect('-');
    const int64_t d = number(2);
    int64_t hh = 0, mm = 0, ss = 0, fraction = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        hh = number(2);
        expect(':');
        mm = number(2);
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            ss = number(2);
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Seven digits are the resolution of a tick; further ones are consumed but
                    // dropped without rounding.
                    if (digits < 7) {
                        fraction = fraction * 10 + (text[pos] - '0');
                        ++digits;
                    }
                    ++pos;
                }
                if (digits == 0) {
                    bad();
                }
                // Scales a short fraction up to ticks: ".5" reads as 5 and becomes 5000000.
                for (; digits < 7; ++digits) {
                    fraction *= 10;
                }
            }
        }
    }
    // The "Z" is optional and makes no difference, since the result has the UTC kind either way.
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    }
    if (pos != text.size()) {
        bad();
    }
    // The month is checked before DaysInMonth uses it as an index. Hour 24 and second 60 are
    // rejected.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || hh > 23 || mm > 59 || ss > 59) {
        bad();
    }
    const int64_t ticks =
        DaysFromCivil(y, m, d) * kTicksPerDay + ((hh * 60 + mm) * 60 + ss) * kTicksPerSecond + fraction;
    return DateTime(ticks);
}

} // namespace Tolvex::Common::Data
