// SPDX-License-Identifier: MIT
// What the desktop session adds to libtessmir.so, attached when the library
// is loaded: the cover that darkens the X screen while the driving adapter's
// picture is dark, the session that starts and stops with the hook
// (session/desktop_session.cpp), and the hook's input from the compositor
// in a Wayland session.
#pragma once

void AttachScreenCover();
void AttachDesktopSession();
void AttachWaylandInput();
