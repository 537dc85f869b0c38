#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window manager's close request (WM_DELETE_WINDOW) closes orvane in order
# without saving (exit code 0, no profile written); Esc on the window closes
# nothing. The request is sent by a few lines of Xlib built here.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb

cat >"$E2E_DIR/close_request.c" <<'C'
/* Sends WM_DELETE_WINDOW to the window whose id is the first argument. */
#include <X11/Xlib.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    if (!display || argc < 2)
        return 1;
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = strtoul(argv[1], NULL, 0);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}
C
gcc -o "$E2E_DIR/close_request" "$E2E_DIR/close_request.c" -lX11 || fail "cannot build the close request"

start_orvane --window
pointer_to_client
xte 'key Escape'
holds_for 1 kill -0 "$ORVANE_PID" || fail "Esc ended orvane"
note "Esc closes nothing"

"$E2E_DIR/close_request" "$FRAME"
wait_for_orvane_end "orvane did not close on WM_DELETE_WINDOW"
expect "exit code after the close request" "$ORVANE_STATUS" 0
[ ! -e "$PROFILE" ] || fail "the close request saved the profile: $(cat "$PROFILE")"
note "nothing saved"
