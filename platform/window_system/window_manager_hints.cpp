// SPDX-License-Identifier: MIT
// Task-bar state and input focus of a top-level window; see window_manager_hints.h.
#include "window_manager_hints.h"

#include <X11/Xatom.h>

#include <vector>

#include <FL/x.H>

namespace {

constexpr long NET_WM_STATE_REMOVE = 0;
constexpr long SOURCE_APPLICATION = 1;

// Reads the whole list, filters it and writes it back, since X has no request that takes a single
// atom out of a property.
void RemoveStateAtom(Window window, Atom state, Atom remove)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A window without the property still yields Success, but with null data, so both tests are
    // needed before the list is touched.
    if (XGetWindowProperty(fl_display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return;
    std::vector<Atom> kept;
    // Xlib returns format 32 items as an array of longs, even where a long has 64 bits, so
    // stepping by Atom fits.
    if (format == 32)
        for (unsigned long i = 0; i < count; ++i)
            if (reinterpret_cast<Atom*>(data)[i] != remove)
                kept.push_back(reinterpret_cast<Atom*>(data)[i]);
    XFree(data);
    // If the removed atom was the only entry, the property goes away instead of staying as an
    // empty list.
    if (kept.empty())
        XDeleteProperty(fl_display, window, state);
    else
        XChangeProperty(fl_display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(kept.data()), static_cast<int>(kept.size()));
}

}

void ListInTaskBar(Window window)
{
    const Atom state = XInternAtom(fl_display, "_NET_WM_STATE", False);
    const Atom skipTaskBar = XInternAtom(fl_display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    RemoveStateAtom(window, state, skipTaskBar);

    // The zeroed event leaves data.l[2] at 0, which means that no second state is to change.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = state;
    request.xclient.format = 32;
    request.xclient.data.l[0] = NET_WM_STATE_REMOVE;
    request.xclient.data.l[1] = static_cast<long>(skipTaskBar);
    request.xclient.data.l[3] = SOURCE_APPLICATION;
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    // XSendEvent only queues the request; the flush sends it without waiting for later X traffic.
    XFlush(fl_display);
}

void AskNotToBeFocused(Window window)
{
    const Atom userTime = XInternAtom(fl_display, "_NET_WM_USER_TIME", False);
    // Must be a long: Xlib reads format 32 data in longs.
    const long never = 0;
    XChangeProperty(fl_display, window, userTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&never), 1);
}

bool GiveInputFocus(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(fl_display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    // True means only that the request was queued, not that the focus has arrived.
    XSetInputFocus(fl_display, window, RevertToParent, CurrentTime);
    return true;
}
