// SPDX-License-Identifier: MIT
// The sound server's streams as holds; see audio_holds.h. Every change of a
// stream (new, corked, gone) lists the streams afresh; a list asked for
// while one is on its way is asked again once it is in.
#include "audio_holds.h"

#include <chrono>
#include <memory>
#include <utility>

#include "audio_rule.h"
#include "platform/saver_loop.h"
#include "pulse_library.h"
#include "pulse_loop_api.h"

namespace {

// A server that is not there, or went, is looked for again this often.
constexpr int RECONNECT_MS = 3000;

struct AudioWatch {
    explicit AudioWatch(AudioSettings settings) : rule(std::move(settings)) {}
    AudioRule rule;
    const PulseLibrary* pulse = nullptr;
    pa_context* context = nullptr;
    void (*changed)() = nullptr;
    std::vector<SoundStream> listing; // the list on its way
    bool asked = false;
    bool listAgain = false;
    int reconnect = 0;
    int due = 0; // a stream reaches the minimum
};

std::unique_ptr<AudioWatch>& audio = *new std::unique_ptr<AudioWatch>; // outlives exit (desktop_session.cpp)

int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Changed()
{
    saverloop::SetTimer(audio->due, audio->rule.NextChangeMs(SteadyMs()));
    audio->changed();
}

std::string Property(const pa_proplist* properties, const char* key)
{
    const char* value = audio->pulse->proplist_gets(properties, key);
    return value ? value : "";
}

void List();

void Listed(pa_context*, const pa_sink_input_info* info, int eol, void*)
{
    AudioWatch& a = *audio;
    if (!eol) {
        a.listing.push_back({info->index, Property(info->proplist, PA_PROP_APPLICATION_NAME),
                             Property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY), info->corked != 0});
        return;
    }
    a.rule.Streams(a.listing, SteadyMs());
    a.listing.clear();
    a.asked = false;
    if (std::exchange(a.listAgain, false))
        List();
    Changed();
}

void List()
{
    AudioWatch& a = *audio;
    if (a.asked) {
        a.listAgain = true;
        return;
    }
    if (pa_operation* op = a.pulse->context_get_sink_input_info_list(a.context, Listed, nullptr)) {
        a.asked = true;
        a.pulse->operation_unref(op);
    }
}

void StreamEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void*) { List(); }

void Disconnect()
{
    AudioWatch& a = *audio;
    if (!a.context)
        return;
    a.pulse->context_set_state_callback(a.context, nullptr, nullptr);
    a.pulse->context_set_subscribe_callback(a.context, nullptr, nullptr);
    a.pulse->context_disconnect(a.context);
    a.pulse->context_unref(a.context);
    a.context = nullptr;
    a.listing.clear();
    a.asked = a.listAgain = false;
}

void StateChanged(pa_context* context, void*)
{
    AudioWatch& a = *audio;
    const pa_context_state_t state = a.pulse->context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        a.pulse->context_set_subscribe_callback(context, StreamEvent, nullptr);
        if (pa_operation* op = a.pulse->context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
            a.pulse->operation_unref(op);
        List();
    } else if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        // Later, not from inside libpulse's own call.
        saverloop::SetTimer(a.reconnect, 0);
    }
}

// Never starts a server of its own; one that is not there fails quietly.
void Connect()
{
    AudioWatch& a = *audio;
    const bool had = a.context != nullptr;
    Disconnect();
    if (had) {
        a.rule.Streams({}, SteadyMs()); // the streams went with the server
        Changed();
        saverloop::SetTimer(a.reconnect, RECONNECT_MS);
        return;
    }
    a.context = a.pulse->context_new(PulseLoopApi(), "orvane");
    if (!a.context)
        return;
    a.pulse->context_set_state_callback(a.context, StateChanged, nullptr);
    if (a.pulse->context_connect(a.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        saverloop::SetTimer(a.reconnect, 0);
}

} // namespace

void StartAudioHolds(void (*changed)())
{
    AudioSettings settings = ReadAudioSettings();
    if (audio || !settings.on)
        return;
    const PulseLibrary* pulse = LoadPulseLibrary();
    if (!pulse)
        return;
    audio = std::make_unique<AudioWatch>(std::move(settings));
    audio->pulse = pulse;
    audio->changed = changed;
    audio->reconnect = saverloop::AddTimer(Connect);
    audio->due = saverloop::AddTimer(Changed);
    Connect();
}

void StopAudioHolds()
{
    if (!audio)
        return;
    Disconnect();
    saverloop::RemoveTimer(audio->reconnect);
    saverloop::RemoveTimer(audio->due);
    audio.reset();
}

std::vector<Hold> AudioHolds() { return audio ? audio->rule.Holds(SteadyMs()) : std::vector<Hold>{}; }
