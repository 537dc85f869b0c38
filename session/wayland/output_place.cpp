// SPDX-License-Identifier: MIT
// An output's place (output_place.h) from wl_output's and xdg-output's
// events.
#include "output_place.h"

#include <algorithm>

namespace {

// Collects an output's position and size piece by piece from protocol events and reports them
// through `placed` at each done. BindOutput comes first, DescribeOutput may follow once the output
// is bound, and DropOutput ends both. The listeners share one OutputPlace, whose `logical` flag
// makes xdg-output's figures win over wl_output's.
constexpr uint32_t OUTPUT_VERSION = 2; // its done and scale events

OutputPlace& PlaceOf(void* data) { return *static_cast<OutputPlace*>(data); }

void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*, const char*,
                int32_t)
{
    // Once xdg-output has spoken, a later geometry event must not overwrite its position.
    if (PlaceOf(data).logical)
        return;
    PlaceOf(data).x = x;
    PlaceOf(data).y = y;
}

void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0)
        return;
    PlaceOf(data).modeWidth = width;
    PlaceOf(data).modeHeight = height;
}

void OnDone(void* data, wl_output*)
{
    OutputPlace& place = PlaceOf(data);
    // Worked out only at done, so mode and scale may arrive in either order: a 3840x2160 mode at
    // scale 2 gives 1920x1080.
    if (!place.logical) {
        place.width = place.modeWidth / place.scale;
        place.height = place.modeHeight / place.scale;
    }
    place.known = place.width > 0 && place.height > 0;
    place.placed();
}

// The factor divides in OnDone, so zero or less becomes 1.
void OnScale(void* data, wl_output*, int32_t factor) { PlaceOf(data).scale = factor > 0 ? factor : 1; }

void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
{
    PlaceOf(data).logical = true;
    PlaceOf(data).x = x;
    PlaceOf(data).y = y;
}

void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height)
{
    PlaceOf(data).logical = true;
    PlaceOf(data).width = width;
    PlaceOf(data).height = height;
}

void OnXdgDone(void* data, zxdg_output_v1*)
{
    PlaceOf(data).known = PlaceOf(data).width > 0 && PlaceOf(data).height > 0;
    PlaceOf(data).placed();
}

constexpr wl_output_listener OUTPUT_LISTENER = {OnGeometry, OnMode, OnDone, OnScale, nullptr, nullptr};
constexpr zxdg_output_v1_listener XDG_OUTPUT_LISTENER = {OnLogicalPosition, OnLogicalSize, OnXdgDone, nullptr, nullptr};

} // namespace

void BindOutput(OutputPlace& place, wl_registry* registry, uint32_t name, uint32_t version)
{
    place.name = name;
    place.output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, OUTPUT_VERSION)));
    // The listener keeps this address, so the place must not move in memory until DropOutput.
    wl_output_add_listener(place.output, &OUTPUT_LISTENER, &place);
}

void DescribeOutput(OutputPlace& place, zxdg_output_manager_v1* xdgOutputs)
{
    if (!xdgOutputs || place.xdgOutput)
        return;
    place.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, place.output);
    zxdg_output_v1_add_listener(place.xdgOutput, &XDG_OUTPUT_LISTENER, &place);
}

void DropOutput(OutputPlace& place)
{
    // The xdg object is made from the output, so it goes first.
    if (place.xdgOutput)
        zxdg_output_v1_destroy(place.xdgOutput);
    wl_output_destroy(place.output);
}
