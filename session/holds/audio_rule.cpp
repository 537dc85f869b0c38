// SPDX-License-Identifier: MIT
// When sound holds the countdown; see audio_rule.h.
#include "audio_rule.h"

#include <algorithm>
#include <climits>

#include "hold_list.h"
#include "platform/system_settings.h"

namespace {

constexpr const char* AUDIO_SOURCE = "audio";

} // namespace

AudioSettings ReadAudioSettings()
{
    return {SystemSettingInt("AudioHolds", 0) != 0, std::max(SystemSettingInt("AudioMinSeconds", 5), 0),
            ProcessNames(SystemSettingString("AudioIgnore", ""))};
}

bool AudioRule::Ignored(const SoundStream& stream) const
{
    return std::any_of(settings_.ignore.begin(), settings_.ignore.end(), [&stream](const std::string& name) {
        return name == stream.application || name == stream.binary;
    });
}

void AudioRule::Streams(const std::vector<SoundStream>& streams, int64_t nowMs)
{
    std::map<uint32_t, Playing> playing;
    for (const SoundStream& stream : streams) {
        if (stream.corked || Ignored(stream))
            continue;
        const auto before = playing_.find(stream.index);
        const int64_t since = before == playing_.end() ? nowMs : before->second.sinceMs;
        playing[stream.index] = {stream.application.empty() ? stream.binary : stream.application, since};
    }
    playing_ = std::move(playing);
}

std::vector<Hold> AudioRule::Holds(int64_t nowMs) const
{
    std::vector<Hold> holds;
    for (const auto& [index, stream] : playing_) {
        const bool known = std::any_of(holds.begin(), holds.end(),
                                       [&stream](const Hold& hold) { return hold.application == stream.application; });
        if (!known && nowMs - stream.sinceMs >= settings_.minSeconds * int64_t{1000})
            holds.push_back(Hold{0, AUDIO_SOURCE, stream.application, "playing sound", ""});
    }
    return holds;
}

int AudioRule::NextChangeMs(int64_t nowMs) const
{
    int64_t next = -1;
    for (const auto& [index, stream] : playing_) {
        const int64_t left = stream.sinceMs + settings_.minSeconds * int64_t{1000} - nowMs;
        if (left > 0 && (next < 0 || left < next))
            next = left;
    }
    return static_cast<int>(std::min<int64_t>(next, INT_MAX));
}
