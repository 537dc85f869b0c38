// SPDX-License-Identifier: MIT
// The few calls of libpulse the audio holds make, found with dlopen() only
// when [System] AudioHolds asks for them: with the setting off, nothing of the
// sound library is loaded into the process. The declarations come from
// libpulse's headers; libtessmir.so is not linked with it.
#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/subscribe.h>

struct PulseLibrary {
    decltype(&pa_context_new) context_new;
    decltype(&pa_context_unref) context_unref;
    decltype(&pa_context_connect) context_connect;
    decltype(&pa_context_disconnect) context_disconnect;
    decltype(&pa_context_get_state) context_get_state;
    decltype(&pa_context_set_state_callback) context_set_state_callback;
    decltype(&pa_context_set_subscribe_callback) context_set_subscribe_callback;
    decltype(&pa_context_subscribe) context_subscribe;
    decltype(&pa_context_get_sink_input_info_list) context_get_sink_input_info_list;
    decltype(&pa_operation_unref) operation_unref;
    decltype(&pa_proplist_gets) proplist_gets;
};

// nullptr when libpulse.so.0 is not installed (or lacks a call); loaded once,
// and kept for the life of the process.
const PulseLibrary* LoadPulseLibrary();
