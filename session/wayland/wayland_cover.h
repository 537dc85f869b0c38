// SPDX-License-Identifier: MIT
// The cover and the warning's dim in a Wayland session whose hook's input is the compositor's: while
// the screen is dark, a black wlr-layer-shell overlay on every output, above
// every window and panel. It takes no keyboard (but under a lock): the key
// that lights the screen goes on to the focused window, as past the X cover. Where the
// compositor offers no layer shell, or the hook's input is X's, it shows
// nothing and the X cover (through XWayland) stays the only one. The
// compositor takes the overlay away with the process, however it ends. On
// the library's loop only.
#pragma once

void ShowWaylandCover(bool dark);
// Under a lock the cover stays on every output whatever the picture does,
// and takes the keyboard from every window (the compositor's exclusive
// keyboard interactivity in the overlay layer): a Wayland locker's surfaces,
// made later in the same layer, lie above it.
void HoldWaylandCoverForLock(bool held);
// The outputs' power through wlroots' output power management, where the
// compositor offers it to the saver's connection.
bool CanPowerOffWaylandOutputs();
void PowerWaylandOutputs(bool on);
// The warning's dim (session/warning_dim.h) as a translucent layer-shell
// overlay on every output, where the saver's connection has a layer shell:
// step 1 to DIM_STEPS - 1, or 0 for none. The compositor takes it away with
// the process too.
bool CanDimWaylandOutputs();
void DimWaylandOutputs(int step);
