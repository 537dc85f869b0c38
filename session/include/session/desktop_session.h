// SPDX-License-Identifier: MIT
// What the desktop session adds to libtessmir.so, attached when the library
// is loaded: the cover that darkens the X screen while the driving adapter's
// picture is dark, the session that starts and stops with the hook
// (session/desktop_session.cpp), and the choice of the hook's input
// (session/display_backend.h).
#pragma once

void AttachScreenCover();
void AttachDesktopSession();
void AttachHookInput();
