// SPDX-License-Identifier: MIT
// The modal tracking loop; see track_rect.h. Start with TrackRectangle.
//
// The outline is four thin override-redirect windows, each two lines thick:
// a dark line on the rectangle's edge and a light one just inside it, so the
// outline shows on a black desktop, a white one and anything between. The
// pointer and the
// keyboard are grabbed on one of them, so every event reaches the tracker
// wherever the pointer is; positions are read in root coordinates. Messages
// keep being dispatched meanwhile, so the clock goes on ticking.
//
// A move started with the pointer needs button 1 down: a quick click may have
// delivered press and release in one batch before the press was dispatched,
// so the server is asked whether the button is still down (once before and
// once after grabbing), and when it is not the move ends at once where the
// pointer is. A move started from the keyboard (a WM_CHAR being dispatched)
// tracks the keys and never ends that way.
#include "track_rect.h"

#include <algorithm>
#include <array>
#include <memory>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "display_connection.h"
#include "frame_window.h"
#include "key_translation.h"
#include "message_pump.h"
#include "rect_tracker.h"
#include "window_geometry.h"

namespace {

struct Pointer {
    POINTL position; // screen, lower-left origin
    bool button1Down;
};

Pointer QueryPointer()
{
    Window root = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &rootX, &rootY, &windowX, &windowY,
                  &mask);
    return {{rootX, FlipRowY(rootY, ScreenHeight())}, (mask & Button1Mask) != 0};
}

POINTL EventPointer() { return {Fl::event_x_root(), FlipRowY(Fl::event_y_root(), ScreenHeight())}; }

class Outline;

enum class Edge { Top, Bottom, Left, Right };

// One side of the outline. The first one also takes the grabbed input.
class OutlineSide : public Fl_Window {
public:
    OutlineSide(Outline* outline, Edge edge, RectTracker* tracker, TrackOutcome* outcome, bool byKeyboard)
        : Fl_Window(1, 1), outline_(outline), edge_(edge), tracker_(tracker), outcome_(outcome),
          byKeyboard_(byKeyboard)
    {
        end();
        set_override();
        color(FL_BLACK);
    }
    int handle(int event) override;
    void draw() override;

private:
    Outline* outline_;
    Edge edge_;
    RectTracker* tracker_;
    TrackOutcome* outcome_;
    bool byKeyboard_;
};

class Outline {
public:
    Outline(RectTracker* tracker, TrackOutcome* outcome, bool byKeyboard, int thicknessX, int thicknessY)
        : tracker_(tracker), thicknessX_(std::max(thicknessX, 1)), thicknessY_(std::max(thicknessY, 1))
    {
        constexpr Edge edges[] = {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right};
        for (size_t i = 0; i < sides_.size(); ++i)
            sides_[i] = std::make_unique<OutlineSide>(this, edges[i], tracker, outcome, byKeyboard);
    }
    // Hiding a side sends the others pointer events, so all of them are
    // hidden while every one still exists.
    ~Outline()
    {
        if (Fl::grab() == sides_[0].get())
            Fl::grab(nullptr);
        for (auto& side : sides_)
            side->hide();
    }
    // False when another client holds the pointer or the keyboard: the move
    // could never end, so it does not begin. FLTK grabs without telling how
    // that went; grabbing the same window again tells.
    bool ShowAndGrab()
    {
        Follow();
        for (auto& side : sides_)
            side->show();
        Fl::first_window(sides_[0].get());
        Fl::grab(sides_[0].get());
        const Window window = fl_xid(sides_[0].get());
        constexpr unsigned pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        return XGrabPointer(fl_display, window, True, pointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                            CurrentTime) == GrabSuccess &&
               XGrabKeyboard(fl_display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    }
    // Puts the four sides on the edges of the tracked rectangle, both lines
    // inside it.
    void Follow()
    {
        const RECTL& rect = tracker_->Rect();
        const int width = std::max<int>(rect.xRight - rect.xLeft, 1);
        const int height = std::max<int>(rect.yTop - rect.yBottom, 1);
        const int left = rect.xLeft;
        const int top = FlipEdgeY(rect.yBottom, height, ScreenHeight());
        const int across = std::min(2 * thicknessY_, height);
        const int down = std::min(2 * thicknessX_, width);
        sides_[0]->resize(left, top, width, across);
        sides_[1]->resize(left, top + height - across, width, across);
        sides_[2]->resize(left, top, down, height);
        sides_[3]->resize(left + width - down, top, down, height);
    }
    int ThicknessX() const { return thicknessX_; }
    int ThicknessY() const { return thicknessY_; }

private:
    RectTracker* tracker_;
    int thicknessX_;
    int thicknessY_;
    std::array<std::unique_ptr<OutlineSide>, 4> sides_;
};

// Dark all over, then the light line on the inner half. It stops short of the
// corners by one line, so where two sides overlap they agree on every pixel.
void OutlineSide::draw()
{
    const int tx = outline_->ThicknessX();
    const int ty = outline_->ThicknessY();
    fl_rectf(0, 0, w(), h(), FL_BLACK);
    fl_color(FL_WHITE);
    switch (edge_) {
    case Edge::Top:
        fl_rectf(tx, ty, w() - 2 * tx, h() - ty);
        break;
    case Edge::Bottom:
        fl_rectf(tx, 0, w() - 2 * tx, h() - ty);
        break;
    case Edge::Left:
        fl_rectf(tx, ty, w() - tx, h() - 2 * ty);
        break;
    case Edge::Right:
        fl_rectf(0, ty, w() - tx, h() - 2 * ty);
        break;
    }
}

int OutlineSide::handle(int event)
{
    if (*outcome_ != TrackOutcome::Tracking)
        return Fl_Window::handle(event);
    switch (event) {
    case FL_DRAG:
    case FL_MOVE:
        if (!byKeyboard_ && Fl::event_state(FL_BUTTON1))
            tracker_->PointerAt(EventPointer());
        break;
    case FL_RELEASE:
        if (!byKeyboard_ && Fl::event_button() == FL_LEFT_MOUSE) {
            tracker_->PointerAt(EventPointer());
            *outcome_ = TrackOutcome::Completed;
        }
        break;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        *outcome_ = tracker_->Key(VirtualKeyOf(Fl::event_key()));
        break;
    default:
        return Fl_Window::handle(event);
    }
    outline_->Follow();
    return 1;
}

// Where a pointer move began: the press being dispatched, else the pointer now.
POINTL DragStart(const QMSG* message, POINTL now)
{
    if (message && message->msg == WM_BUTTON1DOWN)
        return message->ptl;
    return now;
}

// Shows the outline and tracks until the move completes or is cancelled.
TrackOutcome TrackWithOutline(RectTracker& tracker, bool byKeyboard, const TRACKINFO& info)
{
    TrackOutcome outcome = TrackOutcome::Tracking;
    Outline outline(&tracker, &outcome, byKeyboard, info.cxBorder, info.cyBorder);
    if (!outline.ShowAndGrab())
        return TrackOutcome::Cancelled;
    if (!byKeyboard) {
        // Catch up with the pointer's way between the press and the grab.
        const Pointer pointer = QueryPointer();
        tracker.PointerAt(pointer.position);
        outline.Follow();
        if (!pointer.button1Down)
            outcome = TrackOutcome::Completed;
    }
    if (!PumpMessagesUntil([&] { return outcome != TrackOutcome::Tracking; }))
        outcome = TrackOutcome::Cancelled;
    return outcome;
}

}

BOOL TrackRectangle(TRACKINFO* info)
{
    if (!info || !DisplayOpen())
        return FALSE;
    const QMSG* message = DispatchedMessage();
    const bool byKeyboard = message && message->msg == WM_CHAR;
    const Pointer pointer = QueryPointer();
    RectTracker tracker(*info, DragStart(message, pointer.position));
    TrackOutcome outcome;
    if (!byKeyboard && !pointer.button1Down) {
        tracker.PointerAt(pointer.position);
        outcome = TrackOutcome::Completed;
    } else {
        outcome = TrackWithOutline(tracker, byKeyboard, *info);
    }
    FocusMainClientWindow();
    if (outcome != TrackOutcome::Completed)
        return FALSE;
    info->rclTrack = tracker.Rect();
    return TRUE;
}
