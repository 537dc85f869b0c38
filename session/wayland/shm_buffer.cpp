// SPDX-License-Identifier: MIT
// A layer surface's buffer (shm_buffer.h) in a memfd of its own, shared
// with the compositor through a pool made and let go at once.
#include "shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr int BYTES_PER_PIXEL = 4;

bool Fill(int fd, int32_t size, uint32_t pixel)
{
    if (pixel == 0)
        return true;
    void* memory = mmap(nullptr, static_cast<size_t>(size), PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED)
        return false;
    std::fill_n(static_cast<uint32_t*>(memory), size / BYTES_PER_PIXEL, pixel);
    munmap(memory, static_cast<size_t>(size));
    return true;
}

} // namespace

// A fresh shared file reads as zeros: black in XRGB, transparent in ARGB;
// any other pixel is written in.
wl_buffer* FilledBuffer(wl_shm* shm, int32_t width, int32_t height, uint32_t format, uint32_t pixel)
{
    const int32_t stride = width * BYTES_PER_PIXEL;
    const int32_t size = stride * height;
    const int fd = memfd_create("tessmir-layer", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    wl_buffer* buffer = nullptr;
    if (ftruncate(fd, size) == 0 && Fill(fd, size, pixel)) {
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
        buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
        wl_shm_pool_destroy(pool);
    }
    close(fd);
    return buffer;
}
