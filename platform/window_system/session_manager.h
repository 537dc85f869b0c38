// SPDX-License-Identifier: MIT
// The X session manager, when SESSION_MANAGER names one: its SaveYourself
// sends WM_SAVEAPPLICATION to the main window before the save is reported
// done, and its Die closes the program in order (WM_CLOSE).
#pragma once

void ConnectSessionManager();
void DisconnectSessionManager();
