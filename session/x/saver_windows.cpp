// SPDX-License-Identifier: MIT
// The screen savers and lockers the saver stands beside; see saver_windows.h.
#include "session/saver_windows.h"

#include <X11/Xutil.h>
#include <strings.h>

namespace {

struct KnownProgram {
    const char* name; // the program, and its windows' WM_CLASS instance
    SaverKind kind;
};
// name                     kind
constexpr KnownProgram KNOWN[] = {
    {"mate-screensaver", SaverKind::Saver},
    {"light-locker", SaverKind::Saver},
    {"xscreensaver", SaverKind::Saver},
    {"xfce4-screensaver", SaverKind::Saver},
    {"gnome-screensaver", SaverKind::Saver},
    {"cinnamon-screensaver", SaverKind::Saver},
    {"xsecurelock", SaverKind::Locker},
    {"i3lock", SaverKind::Locker},
    {"slock", SaverKind::Locker},
};

} // namespace

SaverKind KnownSaver(const std::string& program)
{
    for (const KnownProgram& known : KNOWN)
        if (strcasecmp(program.c_str(), known.name) == 0)
            return known.kind;
    return SaverKind::Other;
}

std::string SaverWindowProgram(Display* display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return {};
    std::string program;
    for (const char* name : {hint.res_name, hint.res_class})
        if (program.empty() && name && KnownSaver(name) != SaverKind::Other)
            program = name;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return program;
}

Window SaverWindowAbove(Display* display, Window window)
{
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) || !children)
        return None;
    Window found = None;
    bool above = window == None; // the children come bottom first
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (children[i] == window)
            above = true;
        else if (above && XGetWindowAttributes(display, children[i], &attributes) &&
                 attributes.map_state == IsViewable && !SaverWindowProgram(display, children[i]).empty())
            found = children[i];
    }
    XFree(children);
    return found;
}
