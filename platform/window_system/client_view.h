// SPDX-License-Identifier: MIT
// The client area of a standard window: a child X window (double-buffered, so
// a whole paint does not flicker). Pointer and keys become posted messages for
// its window procedure, in the program's coordinates; its draw() becomes
// WM_PAINT. A repaint the program asks for draws only what changed, straight
// onto the window (the clock's tick: a digit or two); the first paint, an
// expose, a resize and any repaint that changes more paint whole, through the
// back buffer. While a modal loop runs, it takes no input.
#pragma once

#include <FL/Fl_Double_Window.H>

#include "platform/pm_types.h"

class ClientView : public Fl_Double_Window {
public:
    ClientView(HWND hwnd, int x, int y, int w, int h);
    int handle(int event) override;
    void draw() override;
    void flush() override;
    // The program's repaint, at FLTK's next flush.
    void RepaintChanges();

private:
    void TakeKeyboard();
    void PostButton(int event);
    void PostMove();
    void PostKey(bool release);

    HWND hwnd_;
    bool backBufferBehind_ = false; // the window was drawn on since the back buffer was
};
