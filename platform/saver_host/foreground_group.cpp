// SPDX-License-Identifier: MIT
// Where the foreground screen group comes from: the X server's virtual
// terminal (the XFree86_VT property of the root window, set by servers that
// own one) against the kernel's active terminal (/sys/class/tty/tty0/active,
// which the kernel flags for poll() on every switch). Nothing here polls on a
// timer: the listener thread calls Refresh() when the file says it changed.
#include "platform/foreground_group.h"

#include <X11/Xatom.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* ACTIVE_TERMINAL = "/sys/class/tty/tty0/active";

GINFOSEG infoSeg{{}, DESKTOP_GROUP, SCREEN_GROUPS};

// A server reached over the network shows on some other machine's terminal.
bool LocalDisplay(Display* display)
{
    const char* name = DisplayString(display);
    return name[0] == ':' || std::strncmp(name, "unix:", 5) == 0;
}

long ServerVt(Display* display)
{
    if (!display || !LocalDisplay(display))
        return 0;
    Atom property = XInternAtom(display, "XFree86_VT", True);
    if (property == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long vt = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32 && count == 1)
        vt = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return vt;
}

// "tty3" → 3; 0 when the file cannot be read.
long ActiveVt(int fd)
{
    char text[32] = {};
    if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0 || read(fd, text, sizeof text - 1) <= 0)
        return 0;
    if (std::strncmp(text, "tty", 3) != 0)
        return 0;
    return std::strtol(text + 3, nullptr, 10);
}

} // namespace

GINFOSEG& GlobalInfoSeg() { return infoSeg; }

BYTE ForegroundGroup(long serverVt, long activeVt)
{
    if (serverVt <= 0 || activeVt <= 0 || activeVt == serverVt)
        return DESKTOP_GROUP;
    return FOREGROUND_ELSEWHERE;
}

ForegroundWatch::ForegroundWatch(Display* display) : serverVt_(ServerVt(display))
{
    if (serverVt_ > 0)
        activeFd_ = open(ACTIVE_TERMINAL, O_RDONLY | O_CLOEXEC);
    Refresh();
}

ForegroundWatch::~ForegroundWatch()
{
    if (activeFd_ >= 0)
        close(activeFd_);
}

void ForegroundWatch::Refresh()
{
    long active = ActiveVt(activeFd_);
    if (active == 0 && activeFd_ >= 0) {
        // Unreadable from now on: stop watching rather than wake for nothing.
        close(activeFd_);
        activeFd_ = -1;
    }
    std::atomic_ref<BYTE>(infoSeg.sgCurrent).store(ForegroundGroup(serverVt_, active));
}
