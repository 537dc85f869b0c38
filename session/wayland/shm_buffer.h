// SPDX-License-Identifier: MIT
// A shared-memory buffer for a layer surface, every pixel of it one value.
#pragma once

#include <wayland-client.h>

#include <cstdint>

// nullptr where no shared file could be had.
wl_buffer* FilledBuffer(wl_shm* shm, int32_t width, int32_t height, uint32_t format, uint32_t pixel);
