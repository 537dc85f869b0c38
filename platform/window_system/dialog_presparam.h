// SPDX-License-Identifier: MIT
// Presentation parameters a dialog procedure may set on its items: a font as
// "<points>.<face name>" (PP_FONTNAMESIZE) and an RGB foreground colour as a
// 32-bit 0x00RRGGBB (PP_FOREGROUNDCOLOR). Parsing only; dialog_window applies them.
#pragma once

#include <cstdint>

#include "platform/pm_types.h"

enum class DialogFace : uint8_t { Sans, Serif, Mono };

struct PresFont {
    int points;
    DialogFace face;
};

struct PresColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// False when the value is not "<points>.<face>" or the points are not 1..999.
bool ParsePresFont(const void* value, ULONG size, PresFont* font);
// False unless the value is exactly four bytes.
bool ParsePresColour(const void* value, ULONG size, PresColour* colour);
// Pixel height of a face of the given points on a display of dpi dots per inch.
int FontPixels(int points, float dpi);
