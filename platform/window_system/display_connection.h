// SPDX-License-Identifier: MIT
// The X display the window system runs on: opened once by WinInitialize,
// which ends the program with a message when there is none, and watched for
// a lost connection, which ends the program too (there is nothing left to
// show). The screen size is the X screen's.
#pragma once

void OpenDisplayOrExit();
bool DisplayOpen();
int ScreenWidth();
int ScreenHeight();
