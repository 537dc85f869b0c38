// SPDX-License-Identifier: MIT
// When sound holds the countdown ([System] AudioHolds = 1): a stream of an
// application that has played, not corked (paused), for AudioMinSeconds
// without a break holds, so a notification's short ping never does; one
// corked starts its count again when it plays on. Applications named in
// AudioIgnore (by application name or program file) never hold. Fed the
// sound server's streams whole each time they change; pure, so the clock is
// the caller's.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "session/hold.h"

struct SoundStream {
    uint32_t index = 0; // the server's, unique while the stream lives
    std::string application;
    std::string binary;
    bool corked = false;
};

struct AudioSettings {
    bool on = false;
    int minSeconds = 5;
    std::vector<std::string> ignore;
};

// [System] AudioHolds, AudioMinSeconds and AudioIgnore (names separated by
// commas or blanks).
AudioSettings ReadAudioSettings();

class AudioRule {
public:
    explicit AudioRule(AudioSettings settings) : settings_(std::move(settings)) {}

    // Every stream the server has now; `nowMs` a steady clock.
    void Streams(const std::vector<SoundStream>& streams, int64_t nowMs);
    // One hold per application whose stream has played long enough.
    std::vector<Hold> Holds(int64_t nowMs) const;
    // Milliseconds until a playing stream reaches the minimum; -1 for none.
    int NextChangeMs(int64_t nowMs) const;

private:
    bool Ignored(const SoundStream& stream) const;

    struct Playing {
        std::string application;
        int64_t sinceMs;
    };
    const AudioSettings settings_;
    std::map<uint32_t, Playing> playing_;
};
