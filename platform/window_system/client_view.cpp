// SPDX-License-Identifier: MIT
// Input and drawing of the client window; see client_view.h. Button numbers
// follow the program's: X button 1, 3 and 2 are its buttons 1, 2 and 3, and a
// second press within FLTK's double-click time is the button's DBLCLK, not a
// second DOWN. The client takes the FLTK focus so that keys arrive as
// FL_KEYBOARD with their key-ups; a key that still comes as FL_SHORTCUT (the
// focus was elsewhere) counts the same.
#include "client_view.h"

#include <utility>

#include <FL/Fl.H>
#include <FL/x.H>

#include "display_connection.h"
#include "first_paint_trace.h"
#include "key_translation.h"
#include "message_pump.h"
#include "painting.h"
#include "window_geometry.h"
#include "window_manager_hints.h"

namespace {

// X key codes run from 8; the scan code the program sees is the hardware one.
constexpr int FIRST_KEY_CODE = 8;

KeyTranslator keyTranslator;

USHORT ShiftFlags()
{
    USHORT flags = 0;
    if (Fl::event_state(FL_SHIFT))
        flags |= KC_SHIFT;
    if (Fl::event_state(FL_CTRL))
        flags |= KC_CTRL;
    if (Fl::event_state(FL_ALT))
        flags |= KC_ALT;
    return flags;
}

// The program's button number of an FLTK button, 0 for none it knows.
int ProgramButton(int button)
{
    switch (button) {
    case FL_LEFT_MOUSE:
        return 1;
    case FL_RIGHT_MOUSE:
        return 2;
    case FL_MIDDLE_MOUSE:
        return 3;
    }
    return 0;
}

BYTE ScanCode()
{
    if (!fl_xevent || (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease))
        return 0;
    return static_cast<BYTE>(fl_xevent->xkey.keycode - FIRST_KEY_CODE);
}

void NotePointer()
{
    NotePointerPosition({Fl::event_x_root(), FlipRowY(Fl::event_y_root(), ScreenHeight())});
}

}

ClientView::ClientView(HWND hwnd, int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h), hwnd_(hwnd)
{
    end();
}

int ClientView::handle(int event)
{
    switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS:
    case FL_ENTER:
    case FL_LEAVE:
        return 1;
    case FL_PUSH:
    case FL_RELEASE:
    case FL_MOVE:
    case FL_DRAG:
    case FL_KEYBOARD:
    case FL_SHORTCUT:
    case FL_KEYUP:
        break;
    default:
        return Fl_Double_Window::handle(event);
    }
    if (InModalLoop())
        return 0;
    switch (event) {
    case FL_PUSH:
        TakeKeyboard();
        PostButton(event);
        break;
    case FL_RELEASE:
        PostButton(event);
        break;
    case FL_MOVE:
    case FL_DRAG:
        PostMove();
        break;
    default:
        PostKey(event == FL_KEYUP);
    }
    return 1;
}

void ClientView::draw()
{
    PaintWindow(hwnd_, w(), h());
    TraceFirstPaint();
}

void ClientView::RepaintChanges() { damage(FL_DAMAGE_USER1); }

// A back buffer behind the window is drawn whole before anything of it is
// copied to the window, whatever the damage.
void ClientView::flush()
{
    if (damage() == FL_DAMAGE_USER1) {
        make_current();
        if (PaintWindowChanges(hwnd_, w(), h())) {
            backBufferBehind_ = true;
            return;
        }
    }
    if (std::exchange(backBufferBehind_, false))
        damage(FL_DAMAGE_ALL);
    Fl_Double_Window::flush();
}

// The window does not take the keyboard when it appears, only when clicked
// (without a window manager nobody else would give it to it).
void ClientView::TakeKeyboard()
{
    Fl::focus(this);
    if (top_window()->shown())
        GiveInputFocus(fl_xid(top_window()));
}

void ClientView::PostButton(int event)
{
    const int button = ProgramButton(Fl::event_button());
    if (!button)
        return;
    // DOWN, UP and DBLCLK of button n follow each other from WM_BUTTON1DOWN on.
    const int firstOfButton = WM_BUTTON1DOWN + 3 * (button - 1);
    int offset = 1;
    if (event == FL_PUSH)
        offset = (Fl::event_clicks() % 2) ? 2 : 0;
    NotePointer();
    PostWindowMessage(hwnd_, static_cast<USHORT>(firstOfButton + offset),
                      PointerParam(Fl::event_x(), FlipRowY(Fl::event_y(), h())), MPFROM2SHORT(0, ShiftFlags()));
}

void ClientView::PostMove()
{
    NotePointer();
    PostWindowMessage(hwnd_, WM_MOUSEMOVE, PointerParam(Fl::event_x(), FlipRowY(Fl::event_y(), h())),
                      MPFROM2SHORT(0, ShiftFlags()));
}

void ClientView::PostKey(bool release)
{
    const KeyStroke stroke{Fl::event_key(), {Fl::event_text(), static_cast<size_t>(Fl::event_length())},
                           Fl::event_state(), ScanCode(), release};
    const CharParams params = keyTranslator.Translate(stroke);
    PostWindowMessage(hwnd_, WM_CHAR, params.mp1, params.mp2);
}
