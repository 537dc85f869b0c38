// SPDX-License-Identifier: MIT
// idle_inhibitor: a native Wayland window (app_id "idle_inhibitor", a grey
// square) that holds the compositor's idle inhibitor
// (zwp_idle_inhibit_manager_v1) on its surface while it shows, as a video
// player does, until killed. Prints "ready" once the window is shown and the
// inhibitor taken.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Runs in two phases over globals shared by the listeners and main. First the registry roundtrip
// makes Global fill the bound pointers; then main builds the surface, its xdg role and the
// inhibitor and commits without a buffer. The compositor answers with a configure event, on which
// SurfaceConfigure attaches the grey buffer. Events reach the listeners only while main is inside
// a roundtrip or dispatch, so no locking is needed.
constexpr int SIDE = 200;
constexpr int BYTES_PER_PIXEL = 4;

wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
xdg_wm_base* wmBase = nullptr;
zwp_idle_inhibit_manager_v1* inhibitManager = nullptr;
wl_surface* surface = nullptr;
// Set at the first configure; it ends main's wait and keeps later configures from making another
// buffer.
bool configured = false;

// Binds at version 1, so the listeners need no handlers for events added in later versions. What
// the compositor doesn't advertise stays null, which main checks after the roundtrip.
void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        inhibitManager = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY_LISTENER = {Global, GlobalRemove};

// A compositor may treat a client that leaves pings unanswered as hung.
void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener WM_BASE_LISTENER = {Ping};

// A grey square, so that the window is seen.
wl_buffer* GreyBuffer()
{
    // 200 * 4 = 800 bytes a row, 800 * 200 = 160000 bytes in all.
    const int stride = SIDE * BYTES_PER_PIXEL, size = stride * SIDE;
    const int fd = memfd_create("idle_inhibitor", MFD_CLOEXEC);
    // A new memfd is empty; it must have its full size before it is mapped or shared as a pool.
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return nullptr;
    // Each colour byte becomes 0x80, a mid grey; XRGB8888 ignores the fourth byte.
    std::memset(pixels, 0x80, size);
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, SIDE, SIDE, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when it
    // queued the request, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

void SurfaceConfigure(void*, xdg_surface* xdgSurface, uint32_t serial)
{
    xdg_surface_ack_configure(xdgSurface, serial);
    if (!configured) {
        configured = true;
        // xdg_shell forbids attaching a buffer before the first configure is acknowledged, hence
        // here and not in main.
        wl_surface_attach(surface, GreyBuffer(), 0, 0);
    }
    wl_surface_commit(surface);
}
const xdg_surface_listener SURFACE_LISTENER = {SurfaceConfigure};

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "idle_inhibitor: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &REGISTRY_LISTENER, nullptr);
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wmBase || !inhibitManager) {
        std::fprintf(stderr, "idle_inhibitor: the compositor lacks a window or an idle inhibitor\n");
        return 1;
    }
    xdg_wm_base_add_listener(wmBase, &WM_BASE_LISTENER, nullptr);
    surface = wl_compositor_create_surface(compositor);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(wmBase, surface);
    xdg_surface_add_listener(xdgSurface, &SURFACE_LISTENER, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_set_app_id(toplevel, "idle_inhibitor");
    zwp_idle_inhibit_manager_v1_create_inhibitor(inhibitManager, surface);
    // This commit without a buffer asks for the first configure; without it the loop below would
    // wait for ever.
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0)
        continue;
    // Waits until the compositor has handled the commit made in SurfaceConfigure, so "ready" isn't
    // printed ahead of it.
    wl_display_roundtrip(display);
    std::puts("ready");
    std::fflush(stdout);
    while (wl_display_dispatch(display) >= 0)
        continue;
    return 0;
}
