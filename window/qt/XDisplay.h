#pragma once

#include <chrono>
#include <string>

namespace tamrivex {

// Empty where DISPLAY names an X server that takes a connection made as Qt
// will make it, within the deadline, and has the screen asked for;
// otherwise the cause, from libxcb's answer.
std::string XProblem(std::chrono::milliseconds deadline);

} // namespace tamrivex
