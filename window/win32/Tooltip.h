#pragma once

// A tooltip over each label, which shows the label's whole text where the
// box shows less (asked for each time: TTN_GETDISPINFO).

#include "window/win32/FormState.h"

#include <commctrl.h>

namespace tamrivex::win32 {

// Made the first time the pointer comes over the window.
void CreateTooltip(HWND form, FormState& state);

void OnTooltipText(const FormState& state, NMTTDISPINFOW& info);

} // namespace tamrivex::win32
