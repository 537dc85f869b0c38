// SPDX-License-Identifier: MIT
// The client area of a standard window: a child X window (double-buffered, so
// the once-a-second repaint does not flicker). Pointer and keys become posted
// messages for its window procedure, in the program's coordinates; its draw()
// becomes WM_PAINT. While a modal loop runs, it takes no input.
#pragma once

#include <FL/Fl_Double_Window.H>

#include "platform/pm_types.h"

class ClientView : public Fl_Double_Window {
public:
    ClientView(HWND hwnd, int x, int y, int w, int h);
    int handle(int event) override;
    void draw() override;

private:
    void TakeKeyboard();
    void PostButton(int event);
    void PostMove();
    void PostKey(bool release);

    HWND hwnd_;
};
