// SPDX-License-Identifier: MIT
// Whether the session is Wayland's, and the hook's input there. In a Wayland
// session the X server is XWayland, and the input listener sees only what
// XWayland's own clients receive: a person typing into a Wayland window
// would look idle and the screen would go dark under their hands. So the
// input comes from the source the session attached (saverhost::InputSource,
// the compositor's idle notifications); where it cannot, the saver stands
// down, and says so once. It also keeps what the status says of the input.
#pragma once

#include "platform/saver_host.h"

// The sign of a Wayland session ("WAYLAND_DISPLAY is set", "XDG_SESSION_TYPE
// is wayland"); nullptr in any other session.
const char* WaylandSign();
// Starts the attached source for the hook; false, having said once on
// stderr why the saver stands down, when there is none or it cannot start.
bool StartWaylandInput(PFNHOOK hook, const char* sign);
// Stops the source; false when it was not started.
bool StopWaylandInput();
// The input comes from the X input listener.
void InputFromX();
