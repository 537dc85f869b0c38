// SPDX-License-Identifier: MIT
// libpulse found at run time; see pulse_library.h.
#include "pulse_library.h"

#include <dlfcn.h>

namespace {

// Fills a table of libpulse's functions at run time, all or nothing. LoadPulseLibrary runs Load
// once, which opens the library and lets FindAll look up each entry through Find, so a caller gets
// either a full table or nullptr.
template <typename Call> bool Find(void* library, const char* name, Call* call)
{
    *call = reinterpret_cast<Call>(dlsym(library, name));
    return *call != nullptr;
}

bool FindAll(void* library, PulseLibrary* pulse)
{
    PulseLibrary& p = *pulse;
    // The chain stops at the first missing name and leaves the later entries null; Load then
    // withholds the whole table.
    return Find(library, "pa_context_new", &p.context_new) && Find(library, "pa_context_unref", &p.context_unref) &&
        Find(library, "pa_context_connect", &p.context_connect) &&
        Find(library, "pa_context_disconnect", &p.context_disconnect) &&
        Find(library, "pa_context_get_state", &p.context_get_state) &&
        Find(library, "pa_context_set_state_callback", &p.context_set_state_callback) &&
        Find(library, "pa_context_set_subscribe_callback", &p.context_set_subscribe_callback) &&
        Find(library, "pa_context_subscribe", &p.context_subscribe) &&
        Find(library, "pa_context_get_sink_input_info_list", &p.context_get_sink_input_info_list) &&
        Find(library, "pa_operation_unref", &p.operation_unref) && Find(library, "pa_proplist_gets", &p.proplist_gets);
}

const PulseLibrary* Load()
{
    static PulseLibrary pulse;
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    if (FindAll(library, &pulse))
        return &pulse;
    // Closed only on failure: after success the handle stays open, because the table's pointers
    // lead into the library.
    dlclose(library);
    return nullptr;
}

} // namespace

const PulseLibrary* LoadPulseLibrary()
{
    // A nullptr is kept as well, so a failed load is not tried again in this process.
    static const PulseLibrary* pulse = Load();
    return pulse;
}
