// SPDX-License-Identifier: MIT
// Why no copy of the saver answers a remote verb where the saver stands
// down (a Wayland session whose compositor offers no idle protocol, GNOME's):
// such a copy serves nothing on the bus, since the desktop's own saver may
// hold the name. Said on `err` after asking the compositor itself, as the
// library does; nothing in a session where the saver runs.
#pragma once

#include <cstdio>

void SayIfSaverStandsDown(std::FILE* err);
