#pragma once

// The system clock, read where the platform is: each window's folder has
// its own LocalClock.cpp (POSIX for Linux, Windows' own calls for Win32).

#include "engine/Reading.h"

#include <chrono>
#include <optional>

namespace tamrivex {

#ifndef _WIN32
// The local date and hour of an instant, as the process's time zone (TZ, or
// the system's setting) shows it, daylight saving included; nothing where the
// C library cannot break the instant down into readable fields.
std::optional<ClockFields> LocalClockFields(std::chrono::sys_seconds instant);
#endif

// One reading of the clock, broken down once, so that fields from two
// different moments can never mix across a midnight or a new year. Nothing
// where the system gives no local time that a reading can be made from.
std::optional<ClockFields> ReadClock();

// What the program says where ReadClock gives nothing; each platform adds
// where to look.
constexpr char NoClockReading[] =
    "the system gives no local date and time to read the fortune from.";

} // namespace tamrivex
