// SPDX-License-Identifier: MIT
// Where the countdown stands, read by the platform for the holds it keeps and
// the status it reports. Only read: nothing here changes the countdown.
#pragma once

// Hands the platform the routine that reads the state.
void ShareSaverState();
