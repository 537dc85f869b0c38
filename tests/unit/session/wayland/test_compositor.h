// SPDX-License-Identifier: MIT
// A compositor of the test's own on libwayland-server, served on a thread of
// its own at $XDG_RUNTIME_DIR/<socket>: a seat with a pointer, and the
// outputs the test plugs in and takes out. What the test asks of it runs on
// its thread, so libwayland-server is only ever used there.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct wl_display;
struct wl_event_source;
struct wl_global;

class TestCompositor {
public:
    explicit TestCompositor(const std::string& socket);
    ~TestCompositor();
    TestCompositor(const TestCompositor&) = delete;
    TestCompositor& operator=(const TestCompositor&) = delete;

    void PlugOutput();
    // The first output still plugged in.
    void UnplugOutput();
    int Clients();
    // Ends every client's connection, as a compositor that quits does.
    void DropClients();

private:
    void On(std::function<void()> task);
    static int RunTasks(int fd, uint32_t mask, void* data);

    wl_display* display_ = nullptr;
    std::vector<wl_global*> outputs_;
    int wake_ = -1;
    wl_event_source* wakeSource_ = nullptr;
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
