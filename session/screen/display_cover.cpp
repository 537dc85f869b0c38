// The black cover window over the X screen. One thread of its own owns the X
// connection and does every Xlib call on it, so the rest of the process
// (the program's thread, the input listener) only sets the wanted state and
// wakes it through an eventfd. The same thread switches the monitors off once
// the screen has been dark long enough (power_schedule.h).
#include "display_cover.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/port_bus.h"
#include "power_schedule.h"
#include "session/desktop_session.h"
#include "session/screen_dark_signal.h"

namespace {

class XScreenCover final : public ScreenCover {
public:
    XScreenCover(Display* display, int wake)
        : display_(display), wake_(wake), power_(MakeXDisplayPower(display)), schedule_(*power_, PowerOffSeconds())
    {
        std::thread([this] { Run(); }).detach();
    }

    void Show(bool dark) override
    {
        wantDark_.store(dark);
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(wake_, &one, sizeof one);
        SignalScreenDarkChanged();
    }

private:
    void Run()
    {
        CreateCover();
        pollfd watched[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_, POLLIN, 0}};
        for (;;) {
            Follow();
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                Handle(event);
            }
            XFlush(display_);
            poll(watched, 2, schedule_.WaitMs(PowerSchedule::Clock::now()));
            schedule_.Tick(PowerSchedule::Clock::now());
            uint64_t wakes;
            if (watched[1].revents & POLLIN)
                [[maybe_unused]] ssize_t got = read(wake_, &wakes, sizeof wakes);
        }
    }

    void CreateCover()
    {
        root_ = DefaultRootWindow(display_);
        XWindowAttributes rootAttributes;
        XGetWindowAttributes(display_, root_, &rootAttributes);
        width_ = rootAttributes.width;
        height_ = rootAttributes.height;
        XSelectInput(display_, root_, StructureNotifyMask); // follow the screen's size

        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
        attributes.cursor = InvisibleCursor();
        attributes.event_mask = VisibilityChangeMask;
        cover_ = XCreateWindow(display_, root_, 0, 0, width_, height_, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel | CWCursor | CWEventMask, &attributes);
        XFreeCursor(display_, attributes.cursor); // the window keeps its own reference
        XStoreName(display_, cover_, "tessmir");
        BypassCompositor();
    }

    // Asks a compositing manager to leave the cover out of its composition
    // and let it reach the screen directly, as a full-screen game's window.
    void BypassCompositor()
    {
        long bypass = 1;
        XChangeProperty(display_, cover_, XInternAtom(display_, "_NET_WM_BYPASS_COMPOSITOR", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&bypass), 1);
    }

    Cursor InvisibleCursor()
    {
        char noBits[1] = {0};
        Pixmap empty = XCreateBitmapFromData(display_, root_, noBits, 1, 1);
        XColor black{};
        Cursor cursor = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
        XFreePixmap(display_, empty);
        return cursor;
    }

    void Follow()
    {
        bool dark = wantDark_.load();
        if (dark == shown_)
            return;
        shown_ = dark;
        schedule_.Dark(dark, PowerSchedule::Clock::now());
        // While dark, also every window mapped or restacked on the screen:
        // under a compositor visibility events say nothing. Only while dark,
        // so moving windows about on a lit screen never wakes this thread.
        XSelectInput(display_, root_, StructureNotifyMask | (dark ? SubstructureNotifyMask : 0));
        if (dark) {
            XMoveResizeWindow(display_, cover_, 0, 0, width_, height_);
            XMapRaised(display_, cover_);
        } else {
            XUnmapWindow(display_, cover_);
        }
    }

    void Handle(const XEvent& event)
    {
        switch (event.type) {
        case VisibilityNotify:
            if (event.xvisibility.state != VisibilityUnobscured)
                KeepOnTop();
            break;
        case MapNotify:
            if (event.xmap.window != cover_)
                KeepOnTop();
            break;
        case ConfigureNotify:
            if (event.xconfigure.window == root_) {
                width_ = event.xconfigure.width;
                height_ = event.xconfigure.height;
                XResizeWindow(display_, cover_, width_, height_);
            } else if (event.xconfigure.above == cover_) {
                KeepOnTop(); // a window went right above the cover
            }
            break;
        }
    }

    void KeepOnTop()
    {
        if (shown_)
            XRaiseWindow(display_, cover_);
    }

    Display* const display_;
    const int wake_;
    std::atomic<bool> wantDark_{false};
    // Touched by the cover's thread alone.
    Window root_ = 0;
    Window cover_ = 0;
    unsigned width_ = 0;
    unsigned height_ = 0;
    bool shown_ = false;
    const std::unique_ptr<DisplayPower> power_;
    PowerSchedule schedule_;
};

} // namespace

ScreenCover* ScreenCover::Open()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake >= 0) {
        try {
            return new XScreenCover(display, wake);
        } catch (const std::system_error&) { // no thread to own the connection
            close(wake);
        }
    }
    XCloseDisplay(display);
    return nullptr;
}

// The cover is opened at the first change, so a process that never blanks
// never connects to X for it.
void AttachScreenCover()
{
    ShowScreenOn([](bool dark) {
        static ScreenCover* const cover = ScreenCover::Open();
        if (cover != nullptr)
            cover->Show(dark);
    });
}
