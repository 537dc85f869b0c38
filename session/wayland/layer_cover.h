// SPDX-License-Identifier: MIT
// The Wayland cover's own switch (session/wayland_cover.h): on while the hook's
// input is the compositor's, so that an X session never connects to one.
// On the library's loop.
#pragma once

void EnableWaylandCover(bool enabled);
