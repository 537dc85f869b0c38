// SPDX-License-Identifier: MIT
// BlankScreen and UnblankScreen: switch every enabled display adapter dark and
// back, in the order 8514/A, VGA, EGA, monochrome.
#pragma once

// Blanks every enabled adapter, unless the screen is already blanked.
void BlankScreen();
// Restores every enabled adapter, if the screen is blanked.
void UnblankScreen();
