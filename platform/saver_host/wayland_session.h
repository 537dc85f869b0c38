// SPDX-License-Identifier: MIT
// Whether the session is Wayland's. There the X server is XWayland, and the
// input listener sees only what XWayland's own clients receive: a person
// typing into a Wayland window would look idle and the screen would go dark
// under their hands. Until the saver has a Wayland back end it stands down
// in such a session, and says so once.
#pragma once

// True in a Wayland session: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE
// "wayland". The first time it is true it says so on stderr.
bool StandDownForWayland();
