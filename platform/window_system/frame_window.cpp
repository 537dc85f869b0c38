// SPDX-License-Identifier: MIT
// Standard windows; see frame_window.h. Start with CreateStandardWindow. The
// frame keeps the size the program gave it (X windows cannot be empty, so X
// gets at least one pixel) and takes its position from X, which is where a
// window manager may also have put it.
#include "frame_window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "client_view.h"
#include "display_connection.h"
#include "message_pump.h"
#include "painting.h"
#include "timers.h"
#include "window_geometry.h"
#include "window_manager_hints.h"

namespace {

// The thin dialog-style border, outside in, one colour per pixel ring.
const Fl_Color BORDER_RINGS[FRAME_BORDER] = {FL_DARK3, FL_LIGHT2, FL_BACKGROUND_COLOR};

class FrameView : public Fl_Window {
public:
    FrameView(const char* title) : Fl_Window(1, 1, title) { border(0); }
    void Place(int x, int y, int w, int h)
    {
        force_position(1);
        resize(x, y, w, h);
    }
    void draw() override
    {
        for (int ring = 0; ring < FRAME_BORDER; ++ring) {
            fl_color(BORDER_RINGS[ring]);
            fl_rect(ring, ring, w() - 2 * ring, h() - 2 * ring);
        }
    }
};

struct StandardWindow {
    HWND frame = 0;
    HWND client = 0;
    std::string title;
    std::string className;
    std::unique_ptr<FrameView> view;
    ClientView* clientView = nullptr; // a child of view, deleted with it
    bool visible = false;
    SHORT cx = 0; // the size the program gave the frame
    SHORT cy = 0;
};

std::vector<std::unique_ptr<StandardWindow>> windows;

StandardWindow* Find(HWND hwnd)
{
    for (auto& window : windows)
        if (hwnd && (window->frame == hwnd || window->client == hwnd))
            return window.get();
    return nullptr;
}

int XSize(int size) { return std::max(size, 1); }

// The window manager's close button asks the client to close. FLTK also calls
// the window callback for an Esc nobody took, which must not close anything.
void CloseRequested(Fl_Widget*, void* data)
{
    if (Fl::event() == FL_CLOSE)
        PostWindowMessage(static_cast<StandardWindow*>(data)->client, WM_CLOSE, 0, 0);
}

void FocusClient(StandardWindow& window)
{
    if (!window.view->shown())
        return;
    Fl::focus(window.clientView);
    GiveInputFocus(fl_xid(window.view.get()));
}

// FLTK pulls a new window onto the screen; the program's place is put back
// once it is shown (a window wholly off the screen would never be exposed).
// Appearing does not take the keyboard from the application the user is
// typing in: the client gets FLTK's focus, so keys reach it once the user
// clicks it or a window manager gives it the X focus.
void ShowWhenSized(StandardWindow& window)
{
    FrameView& view = *window.view;
    if (!window.visible || window.cx <= 0 || window.cy <= 0 || view.shown())
        return;
    const int left = view.x();
    const int top = view.y();
    view.show();
    AskNotToBeFocused(fl_xid(&view));
    ListInTaskBar(fl_xid(&view));
    view.wait_for_expose();
    if (view.x() != left || view.y() != top)
        view.Place(left, top, view.w(), view.h());
    Fl::focus(window.clientView);
}

void ResizeViews(StandardWindow& window, int x, int y)
{
    window.view->Place(x, y, XSize(window.cx), XSize(window.cy));
    window.clientView->resize(FRAME_BORDER, FRAME_BORDER, XSize(window.cx - 2 * FRAME_BORDER),
                              XSize(window.cy - 2 * FRAME_BORDER));
}

}

HWND CreateStandardWindow(PFNWP clientProc, const char* className, const char* title, bool visible, HWND* client)
{
    auto window = std::make_unique<StandardWindow>();
    window->frame = NewWindowHandle(DefaultWindowProc);
    window->client = NewWindowHandle(clientProc);
    window->className = className ? className : "";
    window->title = title ? title : window->className;
    window->visible = visible;
    window->view = std::make_unique<FrameView>(window->title.c_str());
    window->view->xclass(window->className.c_str());
    window->clientView = new ClientView(window->client, FRAME_BORDER, FRAME_BORDER, 1, 1);
    window->view->end();
    window->view->callback(CloseRequested, window.get());
    if (client)
        *client = window->client;
    windows.push_back(std::move(window));
    const HWND frame = windows.back()->frame;
    SendToWindow(windows.back()->client, WM_CREATE, 0, 0);
    return frame;
}

bool DestroyStandardWindow(HWND hwnd)
{
    StandardWindow* window = Find(hwnd);
    if (!window)
        return false;
    SendToWindow(window->client, WM_DESTROY, 0, 0);
    for (HWND handle : {window->client, window->frame}) {
        StopWindowTimers(handle);
        ForgetWindowHandle(handle);
        ForgetPaint(handle);
    }
    std::erase_if(windows, [&](const auto& w) { return w.get() == window; });
    return true;
}

bool SetStandardWindowPos(HWND hwnd, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs)
{
    StandardWindow* window = Find(hwnd);
    if (!window || window->frame != hwnd)
        return false;
    if (fs & SWP_SIZE) {
        window->cx = std::max<SHORT>(cx, 0);
        window->cy = std::max<SHORT>(cy, 0);
    }
    int left = window->view->x();
    int top = window->view->y();
    if (fs & SWP_MOVE) {
        left = x;
        top = FlipEdgeY(y, window->cy, ScreenHeight());
    } else if (fs & SWP_SIZE) {
        // The lower-left corner stays where it was: X's top edge moves.
        top = window->view->y() + window->view->h() - XSize(window->cy);
    }
    if (fs & (SWP_MOVE | SWP_SIZE))
        ResizeViews(*window, left, top);
    ShowWhenSized(*window);
    return true;
}

bool QueryStandardWindowPos(HWND hwnd, SWP* swp)
{
    StandardWindow* window = Find(hwnd);
    if (!window || !swp)
        return false;
    *swp = SWP{};
    swp->hwnd = hwnd;
    if (hwnd == window->frame) {
        swp->cx = window->cx;
        swp->cy = window->cy;
        swp->x = static_cast<SHORT>(window->view->x());
        swp->y = static_cast<SHORT>(FlipEdgeY(window->view->y(), window->cy, ScreenHeight()));
    } else {
        swp->cx = static_cast<SHORT>(std::max(window->cx - 2 * FRAME_BORDER, 0));
        swp->cy = static_cast<SHORT>(std::max(window->cy - 2 * FRAME_BORDER, 0));
        swp->x = FRAME_BORDER;
        swp->y = FRAME_BORDER;
    }
    return true;
}

bool QueryStandardWindowRect(HWND hwnd, RECTL* rect)
{
    SWP swp;
    if (!rect || !QueryStandardWindowPos(hwnd, &swp))
        return false;
    *rect = RECTL{0, 0, swp.cx, swp.cy};
    return true;
}

bool InvalidateStandardWindow(HWND hwnd, bool includeChildren)
{
    StandardWindow* window = Find(hwnd);
    if (!window)
        return false;
    if (hwnd == window->client || includeChildren)
        window->clientView->RepaintChanges();
    if (hwnd == window->frame)
        window->view->redraw();
    return true;
}

HWND MainClientWindow() { return windows.empty() ? 0 : windows.back()->client; }

void FocusMainClientWindow()
{
    if (!windows.empty())
        FocusClient(*windows.back());
}
