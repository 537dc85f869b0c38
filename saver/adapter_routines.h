// SPDX-License-Identifier: MIT
// The routines that darken and restore each display adapter through its I/O
// ports. BlankScreen and UnblankScreen call them in the order 8514/A, VGA, EGA,
// monochrome.
#pragma once

#include <cstdint>

void Blank8514Dac();
void BlankVgaDac();
void BlankEgaAttr();
void BlankMonoCrtc();
void Restore8514Dac();
void RestoreVgaDac();
void UnblankEgaAttr();
void UnblankMonoCrtc();
// 0 (no monochrome adapter), 25 (text) or 87 (graphics); the range 0x3B4-0x3BB
// must be granted.
uint16_t ProbeMonoRows();
