#pragma once

namespace tamrivex {

// To assistive tools the window is a dialog, so that a screen reader speaks
// its name and its description (the whole fortune) when it is activated, as
// Orca does for a dialog but not for a frame. The window manager still sees
// a normal top-level window. Once, before the window exists: Qt keeps the
// first interface it makes for an object.
void InstallFormAccessibility();

} // namespace tamrivex
