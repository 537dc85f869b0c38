// SPDX-License-Identifier: MIT
// The sound server's streams as holds (audio_rule.h), on the library's loop
// while the hook is set, and only with [System] AudioHolds = 1: libpulse is
// loaded then, and talks to PulseAudio, or to PipeWire through
// pipewire-pulse. No sound server, or none yet: no holds and nothing said;
// one that goes or restarts is looked for again.
#pragma once

#include <vector>

#include "session/hold.h"

// `changed` is called on the loop whenever the holds may have changed.
void StartAudioHolds(void (*changed)());
void StopAudioHolds();
std::vector<Hold> AudioHolds();
