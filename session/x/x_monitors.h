// SPDX-License-Identifier: MIT
// The monitors of the X screen, read on the library's shared connection:
// RandR 1.5's active monitors (what `xrandr --listmonitors` shows), else
// Xinerama's heads (named xinerama0, xinerama1 ...), else the screen itself
// (named screen). RandR tells of every change of outputs, modes and
// positions; where there is only Xinerama the root window's new size is the
// sign to read them again.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/monitor_area.h"

// The screen's own size is the listener's: Xlib keeps the size it saw at the
// connection's start.
std::vector<MonitorArea> ReadMonitors(Display* display, int screenWidth, int screenHeight);
// Asks for RandR's change events on the root window (or for none); returns
// RandR's first event number, -1 without RandR.
int SelectMonitorChanges(Display* display, bool on);
// True for the events SelectMonitorChanges asked for.
bool MonitorsChanged(const XEvent& event, int randrEventBase);
