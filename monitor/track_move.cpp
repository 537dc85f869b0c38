// SPDX-License-Identifier: MIT
// Moving the borderless window: an outline that follows the mouse while button
// 1 is down, or the arrow keys in 8-pixel steps, kept inside the screen; the
// size never changes. A completed move is remembered in windowRect.
#include "platform/pm_window.h"

#include "settings.h"
#include "track_move.h"

namespace {

void FillTrackInfo(const SWP& swp, TRACKINFO& track)
{
    track.cxBorder = track.cyBorder = 1;
    track.cxGrid = track.cyGrid = 1;
    track.cxKeyboard = track.cyKeyboard = 8;
    // The position record is 16-bit: its edges are summed in 16 bits.
    track.rclTrack = {swp.x, swp.y, WrappedSum<SHORT>(swp.x, swp.cx), WrappedSum<SHORT>(swp.y, swp.cy)};
    track.rclBoundary = {0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                         WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    track.ptlMinTrackSize = track.ptlMaxTrackSize = {swp.cx, swp.cy};
    track.fs = TF_MOVE | TF_STANDARD | TF_ALLINBOUNDARY;
}

} // namespace

void TrackMove(HWND hwnd)
{
    SWP swp = {};
    TRACKINFO track = {};
    WinQueryWindowPos(hwnd, &swp);
    FillTrackInfo(swp, track);
    if (!WinTrackRect(HWND_DESKTOP, 0, &track))
        return;
    windowRect = track.rclTrack;
    WinSetWindowPos(hwnd, 0, static_cast<SHORT>(windowRect.xLeft), static_cast<SHORT>(windowRect.yBottom), 0, 0,
                    SWP_MOVE);
}
