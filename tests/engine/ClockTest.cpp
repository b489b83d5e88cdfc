#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace std::chrono;
using namespace tamrivex;

namespace tamrivex {
static std::ostream& operator<<(std::ostream& out, const ClockFields& c)
{
    return out << c.Year << '-' << c.Month << '-' << c.Day << ' ' << c.Hour << 'h';
}
} // namespace tamrivex

namespace {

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
    sys_time<milliseconds> instant;
    ClockFields expected;
};

constexpr sys_days Day(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

} // namespace

TEST_F(TimeZone, BreaksAnInstantDownInTheLocalZone)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows C library knows no IANA zone names";
#endif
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
        {"UTC", Day(2026, 12, 31) + 23h + 59min + 59s + 900ms, {2026, 12, 31, 23}},
        {"Asia/Tokyo", Day(2026, 12, 31) + 14h + 59min + 59s, {2026, 12, 31, 23}},
        {"Asia/Tokyo", Day(2026, 12, 31) + 15h, {2027, 1, 1, 0}},
        {"America/New_York", Day(2027, 1, 1) + 4h + 59min + 59s, {2026, 12, 31, 23}},
        {"America/New_York", Day(2027, 1, 1) + 5h, {2027, 1, 1, 0}},
        // A leap day seen from both sides of the date line.
        {"Pacific/Kiritimati", Day(2028, 2, 28) + 10h, {2028, 2, 29, 0}},
        {"Pacific/Pago_Pago", Day(2028, 3, 1) + 10h, {2028, 2, 29, 23}},
    };
    for (const LocalCase& c : cases) {
        Use(c.zone);
        EXPECT_EQ(LocalClockFields(c.instant), c.expected)
            << c.zone << " at " << c.instant.time_since_epoch().count() << " ms";
    }
}

// The reading is the local time of a moment between the two surrounding looks at the clock.
TEST_F(TimeZone, ReadClockIsTheLocalTimeOfNow)
{
#ifdef _WIN32
    const char* zones[] = {nullptr}; // the system's own zone
#else
    const char* zones[] = {"Asia/Tokyo", "America/St_Johns"};
#endif
    for (const char* zone : zones) {
        if (zone)
            Use(zone);
        auto before = system_clock::now();
        ClockFields fields = ReadClock();
        auto after = system_clock::now();
        EXPECT_TRUE(fields == LocalClockFields(before) || fields == LocalClockFields(after))
            << (zone ? zone : "system zone") << ": " << fields;
    }
}
