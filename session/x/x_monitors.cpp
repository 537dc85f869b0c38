// SPDX-License-Identifier: MIT
// Reads the screen's monitors and their changes; see x_monitors.h.
#include "x_monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <string>

namespace {

// GetMonitors came with RandR 1.5.
bool HasRandrMonitors(Display* display)
{
    // The && chain asks for the version only once the extension is known to be there. Version 1.4
    // fails the test, while 1.5 and 2.0 pass.
    int event = 0, error = 0, major = 0, minor = 0;
    return XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5));
}

std::vector<MonitorArea> RandrMonitors(Display* display)
{
    std::vector<MonitorArea> monitors;
    // An empty list is the sign for ReadMonitors to try Xinerama next.
    if (!HasRandrMonitors(display))
        return monitors;
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    std::vector<Atom> atoms;
    for (int i = 0; i < count; ++i)
        atoms.push_back(info[i].name);
    // The slots start as null, so a name the server did not give can be told from one it did.
    std::vector<char*> names(atoms.size(), nullptr);
    // One round trip for every name.
    const bool named = count > 0 && XGetAtomNames(display, atoms.data(), count, names.data());
    for (int i = 0; i < count; ++i) {
        // Without a name the index serves: the second monitor becomes "monitor1".
        const std::string name = named && names[i] ? names[i] : "monitor" + std::to_string(i);
        monitors.push_back({name, info[i].x, info[i].y, info[i].width, info[i].height});
        // Tested for itself and not through `named`: when XGetAtomNames fails for one atom, it may
        // still have returned strings for others, and those are ours to free.
        if (names[i])
            XFree(names[i]);
    }
    if (info)
        XRRFreeMonitors(info);
    return monitors;
}

std::vector<MonitorArea> XineramaHeads(Display* display)
{
    std::vector<MonitorArea> monitors;
    int event = 0, error = 0, count = 0;
    // The extension can be present yet inactive, so both are asked.
    if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display))
        return monitors;
    XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
    for (int i = 0; i < count; ++i)
        monitors.push_back(
            {"xinerama" + std::to_string(i), heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
    if (heads)
        XFree(heads);
    return monitors;
}

} // namespace

std::vector<MonitorArea> ReadMonitors(Display* display, int screenWidth, int screenHeight)
{
    std::vector<MonitorArea> monitors = RandrMonitors(display);
    // Each source is tried only when the one before gave nothing. The last step adds the whole
    // screen, so callers get at least one area.
    if (monitors.empty())
        monitors = XineramaHeads(display);
    if (monitors.empty())
        monitors.push_back({"screen", 0, 0, screenWidth, screenHeight});
    return monitors;
}

int SelectMonitorChanges(Display* display, bool on)
{
    int event = 0, error = 0;
    if (!XRRQueryExtension(display, &event, &error))
        return -1;
    const int mask = RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask;
    // The mask replaces this connection's earlier RandR selection on the root window, so 0 ends
    // the events. The event base is returned either way.
    XRRSelectInput(display, DefaultRootWindow(display), on ? mask : 0);
    return event;
}

bool MonitorsChanged(const XEvent& event, int randrEventBase)
{
    // A base of -1, meaning no RandR, makes this false for any event. RRNotify is one event type
    // that carries both the CRTC and the output changes.
    return randrEventBase >= 0 &&
        (event.type == randrEventBase + RRScreenChangeNotify || event.type == randrEventBase + RRNotify);
}
