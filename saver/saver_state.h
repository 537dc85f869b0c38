// SPDX-License-Identifier: MIT
// The countdown as the desktop session sees it: where it stands, read for
// the holds it keeps and the status it reports, and the two things it may
// ask by name, which are the input hook's own: the user's activity, and the
// screen dark at once; and its moves told, while asked (countdown_tell.h).
#pragma once

// Hands the platform the routines.
void ShareSaverCalls();
