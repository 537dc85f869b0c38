// SPDX-License-Identifier: MIT
// The locker's windows inside the shield; see locker_mirror.h.
#include "locker_mirror.h"

#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>

#include "platform/saver_loop.h"

namespace {

struct Mirrored {
    Window window = None;
    Damage damage = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
};

// The loop's own.
Display* display = nullptr;
Window shield = None;
GC gc = nullptr;
int damageBase = -1;
std::vector<Mirrored>& mirrored = *new std::vector<Mirrored>; // bottom to top; outlives exit

bool DamageReady()
{
    int error = 0;
    return damageBase >= 0 || XDamageQueryExtension(display, &damageBase, &error);
}

// The redirection fails for a window gone meanwhile: asked synchronously,
// once a window.
bool Redirect(Window window)
{
    const unsigned long serial = NextRequest(display);
    XCompositeRedirectWindow(display, window, CompositeRedirectAutomatic);
    XSync(display, False);
    return !saverloop::ErrorSince(serial);
}

bool Add(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        attributes.depth != DefaultDepth(display, DefaultScreen(display)) || !Redirect(window))
        return false;
    mirrored.push_back({window, XDamageCreate(display, window, XDamageReportNonEmpty), attributes.x, attributes.y,
                        static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)});
    return true;
}

void Paint()
{
    for (const Mirrored& each : mirrored)
        XCopyArea(display, each.window, shield, gc, 0, 0, each.width, each.height, each.x, each.y);
}

// The shield's black where it stood, and those still mirrored over it.
void Forget(std::vector<Mirrored>::iterator gone, bool exists)
{
    if (exists) {
        XDamageDestroy(display, gone->damage);
        XCompositeUnredirectWindow(display, gone->window, CompositeRedirectAutomatic);
    } // else the server took both with the window
    XClearArea(display, shield, gone->x, gone->y, gone->width, gone->height, False);
    mirrored.erase(gone);
    Paint();
}

std::vector<Mirrored>::iterator Find(Window window)
{
    return std::find_if(mirrored.begin(), mirrored.end(), [window](const Mirrored& m) { return m.window == window; });
}

} // namespace

bool MirrorLockerWindows(Display* on, Window into, const std::vector<Window>& windows)
{
    if (into != shield)
        StopMirroring();
    display = on;
    shield = into;
    if (!DamageReady())
        return false;
    if (!gc) {
        XGCValues values{};
        values.subwindow_mode = IncludeInferiors;
        values.graphics_exposures = False;
        gc = XCreateGC(display, shield, GCSubwindowMode | GCGraphicsExposures, &values);
    }
    // Painted only for a window new to it: the copies stay in the shield
    // until the locker draws again or the shield is exposed, and a copy of
    // the whole screen at each window that rises would slow the server
    // while it answers.
    bool added = false;
    for (Window window : windows) {
        if (Find(window) != mirrored.end())
            continue;
        if (!Add(window)) {
            StopMirroring();
            return false;
        }
        added = true;
    }
    if (added)
        Paint();
    return true;
}

void MirrorEvent(const XEvent& event)
{
    if (mirrored.empty())
        return;
    if (event.type == Expose && event.xexpose.window == shield) {
        if (event.xexpose.count == 0)
            Paint();
    } else if (event.type == damageBase + XDamageNotify) {
        XDamageSubtract(display, reinterpret_cast<const XDamageNotifyEvent&>(event).damage, None, None);
        Paint();
    } else if (event.type == ConfigureNotify) {
        const auto moved = Find(event.xconfigure.window);
        if (moved == mirrored.end())
            return;
        XClearArea(display, shield, moved->x, moved->y, moved->width, moved->height, False);
        moved->x = event.xconfigure.x;
        moved->y = event.xconfigure.y;
        moved->width = event.xconfigure.width;
        moved->height = event.xconfigure.height;
        Paint();
    } else if (event.type == UnmapNotify || event.type == DestroyNotify) {
        const Window window = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
        if (const auto gone = Find(window); gone != mirrored.end())
            Forget(gone, event.type == UnmapNotify);
    }
}

void StopMirroring()
{
    for (const Mirrored& each : mirrored) { // errors for windows gone meanwhile are the loop's to ignore
        XDamageDestroy(display, each.damage);
        XCompositeUnredirectWindow(display, each.window, CompositeRedirectAutomatic);
    }
    mirrored.clear();
    if (gc)
        XFreeGC(display, gc);
    gc = nullptr;
    shield = None;
}
