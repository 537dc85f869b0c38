// SPDX-License-Identifier: MIT
// What the desktop session adds to libtessmir.so, attached once when the
// library is loaded: the host's one set of seams (saverhost::SessionSeams),
// the session that starts and stops with the hook
// (session/desktop_session.cpp), the choice of the hook's input
// (session/display_backend.h) and the cover that darkens the X screen while
// the driving adapter's picture is dark (session/screen_dark.h).
#pragma once

void AttachDesktopSession();
