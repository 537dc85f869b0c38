// SPDX-License-Identifier: MIT
// Whether the session is Wayland's. There the X server is XWayland, and the
// input listener sees only what XWayland's own clients receive: a person
// typing into a Wayland window would look idle and the screen would go dark
// under their hands. In such a session the hook's input comes from the
// compositor (saverhost::InputSource); where it cannot, the saver stands
// down, and says so once.
#pragma once

// The sign of a Wayland session ("WAYLAND_DISPLAY is set", "XDG_SESSION_TYPE
// is wayland"); nullptr in any other session.
const char* WaylandSign();
// Says once on stderr that the saver stands down in this Wayland session,
// and why (the compositor's input cannot be seen).
void SayStandingDown(const char* sign, const char* why);
