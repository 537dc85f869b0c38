// SPDX-License-Identifier: MIT
// Whether the session is Wayland's: asked once, where the hook's input is
// chosen (session/display_backend.h), and where a remote verb says why no
// copy answers (stand_down_notice.h).
#pragma once

// The sign of a Wayland session ("WAYLAND_DISPLAY is set", "XDG_SESSION_TYPE
// is wayland"); nullptr in any other session.
const char* WaylandSign();
