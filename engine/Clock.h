#pragma once

#include "Reading.h"

#include <chrono>

namespace tamrivex {

// The local date and hour of an instant, as the process's time zone (TZ, or
// the system's setting) shows it, daylight saving included.
ClockFields LocalClockFields(std::chrono::system_clock::time_point instant);

// One reading of the clock, broken down once, so that fields from two
// different moments can never mix across a midnight or a new year.
ClockFields ReadClock();

} // namespace tamrivex
