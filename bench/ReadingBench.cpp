// Cost of one reading, over every hour of every date the program supports.

#include "engine/Reading.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

// Lists every date from 1 January of year 1 to 31 December 9999, 3,652,059 entries in order. The
// hour stays 0 here because the benchmark sets it itself.
std::vector<tamrivex::ClockFields> EveryDate()
{
    using namespace std::chrono;
    std::vector<tamrivex::ClockFields> dates;
    for (sys_days d = year{1} / January / 1; d <= year{9999} / December / 31; d += days{1}) {
        year_month_day ymd{d};
        dates.push_back({int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), 0});
    }
    return dates;
}

void ComputeReadingEveryHour(benchmark::State& state)
{
    // Static, so the list is built on the first call only and outside the timed loop, even when
    // the library calls this function again with another iteration count.
    static const std::vector<tamrivex::ClockFields> dates = EveryDate();
    for (auto _ : state) {
        long sum = 0;
        // The loop variable is a copy, so stepping its hour leaves the shared list unchanged.
        for (tamrivex::ClockFields clock : dates)
            for (clock.Hour = 0; clock.Hour < 24; ++clock.Hour) {
                tamrivex::Reading reading = tamrivex::ComputeReading(clock);
                // Index and text length both feed the sum, which DoNotOptimize then keeps alive;
                // otherwise the compiler could drop the readings as unused.
                sum += reading.VerdictIndex + long(reading.AttributeText.size());
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * long(dates.size()) * 24);
    // kIsRate divides the number of readings by the elapsed time and kInvert turns the quotient
    // over, giving time per reading.
    state.counters["ns_per_reading"] =
        benchmark::Counter(double(state.iterations()) * double(dates.size()) * 24,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(ComputeReadingEveryHour)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
