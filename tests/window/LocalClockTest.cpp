#include "window/LocalClock.h"

#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono;
using namespace tamrivex;

namespace tamrivex {
static std::ostream& operator<<(std::ostream& out, const ClockFields& c)
{
    return out << c.Year << '-' << c.Month << '-' << c.Day << ' ' << c.Hour << 'h';
}
} // namespace tamrivex

namespace {

// A local time as the C library breaks it down: years from 1900, months from 0.
constexpr std::tm BrokenDown(int yearsFrom1900, int monthFrom0, int day, int hour)
{
    std::tm local{};
    local.tm_year = yearsFrom1900;
    local.tm_mon = monthFrom0;
    local.tm_mday = day;
    local.tm_hour = hour;
    return local;
}
static_assert(ClockFieldsOf(BrokenDown(126, 0, 31, 23)) == ClockFields{2026, 1, 31, 23});
static_assert(!ClockFieldsOf(BrokenDown(126, 1, 29, 0)));  // 2026 has no 29 February
static_assert(!ClockFieldsOf(BrokenDown(-1900, 0, 1, 0))); // year 0
static_assert(!ClockFieldsOf(BrokenDown(std::numeric_limits<int>::max(), 0, 1, 0))); // no overflow

void SetZone(const char* zone)
{
#ifdef _WIN32
    _putenv_s("TZ", zone);
    _tzset();
#else
    setenv("TZ", zone, 1);
    tzset();
#endif
}

// Sets TZ for one test and puts the old value back.
class TimeZone : public testing::Test {
protected:
    void TearDown() override
    {
        if (saved_)
            SetZone(saved_->c_str());
        else {
#ifdef _WIN32
            _putenv_s("TZ", "");
            _tzset();
#else
            unsetenv("TZ");
            tzset();
#endif
        }
    }
    void Use(const char* zone)
    {
        if (!saved_ && std::getenv("TZ"))
            saved_ = std::getenv("TZ");
        SetZone(zone);
    }

private:
    std::optional<std::string> saved_;
};

struct LocalCase {
    const char* zone;
    sys_seconds instant;
    ClockFields expected;
};

constexpr sys_days Day(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

} // namespace

#ifndef _WIN32
namespace {

// The oracle: the civil date and hour of an instant at a fixed offset, by
// std::chrono's own calendar arithmetic.
ClockFields AtOffset(sys_seconds instant, seconds offset)
{
    const sys_seconds local = instant + offset;
    const year_month_day date{floor<days>(local)};
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())),
            int(floor<hours>(local - floor<days>(local)).count())};
}

} // namespace

TEST_F(TimeZone, BreaksAnInstantDownInTheLocalZone)
{
    const LocalCase cases[] = {
        // New York springs forward at 02:00 local: hour 2 never happens.
        {"America/New_York", Day(2026, 3, 8) + 6h + 59min + 59s, {2026, 3, 8, 1}},
        {"America/New_York", Day(2026, 3, 8) + 7h, {2026, 3, 8, 3}},
        // ...and falls back at 02:00 local: hour 1 happens twice.
        {"America/New_York", Day(2026, 11, 1) + 5h + 30min, {2026, 11, 1, 1}},
        {"America/New_York", Day(2026, 11, 1) + 6h + 30min, {2026, 11, 1, 1}},
        {"America/New_York", Day(2026, 11, 1) + 7h, {2026, 11, 1, 2}},
        // Berlin changes at 01:00 UTC in both directions.
        {"Europe/Berlin", Day(2026, 3, 29) + 59min + 59s, {2026, 3, 29, 1}},
        {"Europe/Berlin", Day(2026, 3, 29) + 1h, {2026, 3, 29, 3}},
        {"Europe/Berlin", Day(2026, 10, 25) + 30min, {2026, 10, 25, 2}},
        {"Europe/Berlin", Day(2026, 10, 25) + 1h + 30min, {2026, 10, 25, 2}},
        // The year turns at different instants in different zones.
        {"UTC", Day(2026, 12, 31) + 23h + 59min + 59s, {2026, 12, 31, 23}},
        {"Asia/Tokyo", Day(2026, 12, 31) + 14h + 59min + 59s, {2026, 12, 31, 23}},
        {"Asia/Tokyo", Day(2026, 12, 31) + 15h, {2027, 1, 1, 0}},
        {"America/New_York", Day(2027, 1, 1) + 4h + 59min + 59s, {2026, 12, 31, 23}},
        {"America/New_York", Day(2027, 1, 1) + 5h, {2027, 1, 1, 0}},
        // A leap day seen from both sides of the date line.
        {"Pacific/Kiritimati", Day(2028, 2, 28) + 10h, {2028, 2, 29, 0}},
        {"Pacific/Pago_Pago", Day(2028, 3, 1) + 10h, {2028, 2, 29, 23}},
        // Daylight saving far beyond the zone file's table, by its rule.
        {"America/New_York", Day(2500, 7, 1) + 3h, {2500, 6, 30, 23}},
    };
    for (const LocalCase& c : cases) {
        Use(c.zone);
        EXPECT_EQ(LocalClockFields(c.instant), c.expected)
            << c.zone << " at " << c.instant.time_since_epoch().count() << " s";
    }
}

// Every moment from year 1 to the end of 9999, where a nanosecond count
// would wrap (before 1677-09-21 and after 2262-04-11), in zones either side
// of UTC, against std::chrono's calendar.
TEST_F(TimeZone, BreaksDownTheWholeRangeOfYears)
{
    const sys_seconds instants[] = {
        sys_seconds(Day(1, 1, 1)) + 12h,
        sys_seconds(Day(1600, 1, 1)),
        sys_seconds(Day(1677, 9, 21)) + 23h,
        sys_seconds(Day(2262, 4, 12)) + 1h,
        sys_seconds(Day(2500, 1, 1)) + 12h,
        sys_seconds(Day(9999, 12, 31)) + 14h + 59min + 59s,
        sys_seconds(Day(9999, 12, 31)) + 23h + 59min + 59s,
    };
    const struct {
        const char* zone;
        seconds offset;
    } zones[] = {{"UTC0", 0s}, {"JST-9", 9h}, {"<-0330>3:30", -(3h + 30min)}};
    for (const auto& zone : zones) {
        Use(zone.zone);
        for (sys_seconds instant : instants) {
            const ClockFields expected = AtOffset(instant, zone.offset);
            if (expected.Year > 9999)
                continue; // past the end of 9999 in this zone: another case
            EXPECT_EQ(LocalClockFields(instant), expected)
                << zone.zone << " at " << instant.time_since_epoch().count() << " s";
        }
    }
}

// What the breakdown cannot give is no reading at all, never a made-up one.
TEST_F(TimeZone, GivesNothingOutsideTheClocksYears)
{
    Use("UTC0");
    EXPECT_EQ(LocalClockFields(sys_seconds(Day(1, 1, 1)) - 1s), std::nullopt); // year 0
    EXPECT_EQ(LocalClockFields(sys_seconds(seconds(std::numeric_limits<std::int64_t>::max()))),
              std::nullopt);
    EXPECT_EQ(LocalClockFields(sys_seconds(seconds(std::numeric_limits<std::int64_t>::min()))),
              std::nullopt);
    Use("JST-9");
    EXPECT_EQ(LocalClockFields(sys_seconds(Day(1, 1, 1)) - 9h), (ClockFields{1, 1, 1, 0}));
}
#endif

// The reading is the local time of a moment between the two surrounding looks
// at the clock, each worked out here without the code under test.
TEST_F(TimeZone, ReadClockIsTheLocalTimeOfNow)
{
    struct Zone {
        const char* name; // nullptr: the system's own zone
        std::function<ClockFields(sys_seconds)> local;
    };
    std::vector<Zone> zones;
#ifdef _WIN32
    // Windows' own local time, through the C library's separate reckoning of the same zone.
    zones.push_back(
        {nullptr, [](sys_seconds t) {
             const std::time_t s = t.time_since_epoch().count();
             std::tm tm{};
             localtime_s(&tm, &s);
             return ClockFields{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour};
         }});
#else
    // Zones of fixed offsets, whole, half and quarter hours either side of
    // UTC, by std::chrono's calendar.
    const std::pair<const char*, seconds> fixed[] = {
        {"UTC0", 0s}, {"JST-9", 9h}, {"<-0330>3:30", -(3h + 30min)}, {"<+0545>-5:45", 5h + 45min}};
    for (const auto& [name, offset] : fixed)
        zones.push_back({name, [offset](sys_seconds t) { return AtOffset(t, offset); }});
#if __cpp_lib_chrono >= 201907L
    // Where the standard library has the time-zone database, named zones with
    // daylight saving too, by the database's own rules.
    for (const char* name : {"Asia/Tokyo", "America/St_Johns", "Europe/Berlin"})
        zones.push_back({name, [name](sys_seconds t) {
                             const auto local = locate_zone(name)->to_local(t);
                             const auto day = floor<days>(local);
                             const year_month_day date{day};
                             return ClockFields{int(date.year()), int(unsigned(date.month())),
                                                int(unsigned(date.day())),
                                                int(floor<hours>(local - day).count())};
                         }});
#endif
#endif
    for (const Zone& zone : zones) {
        if (zone.name)
            Use(zone.name);
        const auto before = floor<seconds>(system_clock::now());
        const std::optional<ClockFields> fields = ReadClock();
        const auto after = floor<seconds>(system_clock::now());
        ASSERT_TRUE(fields.has_value()) << (zone.name ? zone.name : "system zone");
        EXPECT_TRUE(*fields == zone.local(before) || *fields == zone.local(after))
            << (zone.name ? zone.name : "system zone") << ": " << *fields << ", want "
            << zone.local(before);
    }
}
