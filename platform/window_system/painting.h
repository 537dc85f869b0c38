// SPDX-License-Identifier: MIT
// Painting and text measurement for the client windows. A client's draw()
// calls PaintWindow, which erases the window with the background and sends it
// WM_PAINT; while the procedure handles it, a presentation space of that
// window draws into it. Outside its window's paint a presentation space only
// measures, and drawing with it names the window in *unpainted (else 0), for
// the caller to ask for a repaint instead. All of them use
// the windows' default font, so what is measured is what is painted.
#pragma once

#include "platform/pm_types.h"

void PaintWindow(HWND hwnd, int width, int height);
// A repaint of what changed since the window's last paint, drawn where FLTK
// draws now (the window itself); false, having drawn nothing, when the window
// must be painted whole.
bool PaintWindowChanges(HWND hwnd, int width, int height);
// The window is gone: its last paint is no longer kept.
void ForgetPaint(HWND hwnd);

HPS OpenPresentationSpace(HWND hwnd);
bool ClosePresentationSpace(HPS hps);
LONG DrawTextIn(HPS hps, LONG length, const char* text, const RECTL* rect, LONG foreground, LONG background,
                USHORT flags, HWND* unpainted);
bool QueryTextBoxIn(HPS hps, LONG length, const char* text, LONG count, POINTL* points);
