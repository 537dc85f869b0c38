// SPDX-License-Identifier: MIT
// The test's own compositor (test_compositor.h).
#include "test_compositor.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-server.h>

#include <future>

namespace {

// Serves a Wayland display from a thread of its own and lets the test change it from outside. Each
// public method hands a lambda to On, which queues it, wakes the event loop through an eventfd and
// blocks until RunTasks has run it there. On must therefore not be called from a task, which would
// wait for itself.
constexpr int SEAT_VERSION = 1;
constexpr int OUTPUT_VERSION = 2;
constexpr int TURN_MS = 20;

void NoPointer(wl_client*, wl_resource*, uint32_t) {}

// The last slot is release, a request that only exists from seat version 5, so a seat offered at
// version 1 does not get it.
const struct wl_seat_interface SEAT_REQUESTS = {NoPointer, NoPointer, NoPointer, nullptr};

void BindSeat(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(seat, &SEAT_REQUESTS, nullptr, nullptr);
    wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_POINTER);
}

void BindOutput(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* output = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    // An output has no requests before version 3, so at version 2 there is nothing to implement.
    wl_resource_set_implementation(output, nullptr, nullptr, nullptr);
}

} // namespace

TestCompositor::TestCompositor(const std::string& socket)
{
    display_ = wl_display_create();
    wl_display_add_socket(display_, socket.c_str());
    wl_global_create(display_, &wl_seat_interface, SEAT_VERSION, nullptr, BindSeat);
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wakeSource_ = wl_event_loop_add_fd(wl_display_get_event_loop(display_), wake_, WL_EVENT_READABLE, RunTasks, this);
    // Started last, since the loop uses the display and the wake-up source at once.
    thread_ = std::thread([this] {
        while (!stop_) {
            // Events are only buffered until flushed, so what a task or binding sent goes out at
            // the start of the next turn.
            wl_display_flush_clients(display_);
            wl_event_loop_dispatch(wl_display_get_event_loop(display_), TURN_MS);
        }
    });
}

TestCompositor::~TestCompositor()
{
    stop_ = true;
    // Joined before the teardown, so that the display is no longer in use on the other thread.
    thread_.join();
    wl_event_source_remove(wakeSource_); // the loop frees only the sources taken off it
    wl_display_destroy_clients(display_);
    wl_display_destroy(display_);
    close(wake_);
}

void TestCompositor::PlugOutput()
{
    On([this] {
        outputs_.push_back(wl_global_create(display_, &wl_output_interface, OUTPUT_VERSION, nullptr, BindOutput));
    });
}

void TestCompositor::UnplugOutput()
{
    On([this] {
        // At least one output must be plugged in, as front() needs an element.
        wl_global_destroy(outputs_.front());
        outputs_.erase(outputs_.begin());
    });
}

int TestCompositor::Clients()
{
    int clients = 0;
    On([&] { clients = wl_list_length(wl_display_get_client_list(display_)); });
    return clients;
}

void TestCompositor::DropClients()
{
    On([this] { wl_display_destroy_clients(display_); });
}

// Runs the task on the compositor's thread and waits for it.
void TestCompositor::On(std::function<void()> task)
{
    std::promise<void> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back([&] {
            task();
            done.set_value();
        });
    }
    const uint64_t one = 1;
    if (write(wake_, &one, sizeof one) != sizeof one)
        return;
    done.get_future().wait();
}

int TestCompositor::RunTasks(int fd, uint32_t, void* data)
{
    auto& self = *static_cast<TestCompositor*>(data);
    uint64_t count = 0;
    // Reading sets the counter back to zero; otherwise the descriptor would stay readable and wake
    // the loop every turn.
    if (read(fd, &count, sizeof count) < 0)
        return 0;
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(self.mutex_);
        // Taken out under the lock but run without it, so On can queue meanwhile; a task added
        // after the swap brings its own wake-up.
        tasks.swap(self.tasks_);
    }
    for (auto& task : tasks)
        task();
    return 0;
}
