// SPDX-License-Identifier: MIT
// The moment the window is first painted, for the start-up benchmark.
#pragma once

// Prints "first-paint SECONDS.NANOSECONDS" on stderr once, when
// ORVANE_TRACE_FIRST_PAINT is set; nothing otherwise.
void TraceFirstPaint();
