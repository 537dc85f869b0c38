// SPDX-License-Identifier: MIT
// The library's event loop; see platform/saver_loop.h. Other threads reach it
// through a queue of tasks and an eventfd; everything else here is touched by
// the loop's thread alone. Xlib's error handlers are one each for the whole
// process: the two set here, the library's only ones, answer for the loop's
// connections and hand every other connection to the handler before them
// (the program's, which ends the program when its display goes).
#include "platform/saver_loop.h"

#include "connection_drain.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace saverloop {

namespace {

using Clock = std::chrono::steady_clock;
using Posted = std::function<void(bool live)>;

struct Source {
    int fd;
    short events;
    std::function<void(short)> handler;
};

struct Timer {
    Task due;
    std::optional<Clock::time_point> at;
};

struct Party {
    XClient client;
    long rootMask = 0;
};

// Shared with other threads, under `mutex`.
struct Gate {
    std::mutex mutex;
    std::vector<Posted> posted;
    bool running = false;
    int wake = -1;
};

// The loop's own.
struct Loop {
    Display* display = nullptr;
    std::vector<Display*> adopted;
    std::map<int, Source> sources;
    std::map<int, Timer> timers;
    std::map<int, Party> parties;
    int nextId = 1;
    Clock::time_point pausedUntil;
};

// Never destroyed: the detached thread may still run while the process exits.
Gate& gate = *new Gate;
Loop* loop = nullptr;
thread_local bool onLoopThread = false;

std::atomic<bool> lost{false};
std::atomic<Display*> shared{nullptr};
std::atomic<Display*> sharedData{nullptr};
std::atomic<XIOErrorHandler> previousIoError{nullptr};
std::atomic<XErrorHandler> previousError{nullptr};
unsigned long lastErrorSerial = 0; // the shared connection's, the loop's thread alone

bool Ours(Display* display) { return display == shared.load() || display == sharedData.load(); }

int IoError(Display* display)
{
    if (Ours(display))
        return 0;
    XIOErrorHandler previous = previousIoError;
    return previous ? previous(display) : 0;
}

// A window that went away between a list and a question about it is no
// fault of ours.
int Error(Display* display, XErrorEvent* error)
{
    if (display == shared.load())
        lastErrorSerial = std::max(lastErrorSerial, error->serial);
    if (Ours(display))
        return 0;
    XErrorHandler previous = previousError;
    return previous ? previous(display, error) : 0;
}

// Without the exit handler Xlib would end the whole process when the server
// drops this one connection; the loop ends instead.
void Guard(Display* display)
{
    XSetIOErrorExitHandler(
        display, [](Display*, void*) { lost = true; }, nullptr);
    XIOErrorHandler previousIo = XSetIOErrorHandler(IoError);
    if (previousIo != IoError)
        previousIoError = previousIo;
    XErrorHandler previous = XSetErrorHandler(Error);
    if (previous != Error)
        previousError = previous;
}

void UpdateRootInput()
{
    long mask = 0;
    for (const auto& [id, party] : loop->parties)
        mask |= party.rootMask;
    XSelectInput(loop->display, DefaultRootWindow(loop->display), mask);
}

// A callback may take a party away (the hook released from inside the hook).
std::vector<int> PartyIds()
{
    std::vector<int> ids;
    for (const auto& [id, party] : loop->parties)
        ids.push_back(id);
    return ids;
}

// Offers every event the connection holds, in batches; a batchEnd's own
// requests may bring more.
void DrainEvents()
{
    XlibDrainedConnection connection(loop->display);
    DrainConnection(
        connection,
        [](XEvent& event) {
            for (int id : PartyIds())
                if (auto party = loop->parties.find(id); party != loop->parties.end() && party->second.client.event)
                    party->second.client.event(event);
        },
        [] {
            for (int id : PartyIds())
                if (auto party = loop->parties.find(id); party != loop->parties.end() && party->second.client.burstEnd)
                    party->second.client.burstEnd();
        },
        lost);
}

void RunPosted()
{
    uint64_t count = 0;
    [[maybe_unused]] ssize_t got = read(gate.wake, &count, sizeof count);
    std::vector<Posted> posted;
    {
        std::lock_guard lock(gate.mutex);
        posted.swap(gate.posted);
    }
    for (Posted& task : posted)
        task(true);
}

// Milliseconds to the first timer due or the pause's end; -1: none.
int WaitMs(Clock::time_point now, bool paused)
{
    std::optional<Clock::time_point> first;
    if (paused)
        first = loop->pausedUntil;
    for (const auto& [id, timer] : loop->timers)
        if (timer.at && (!first || *timer.at < *first))
            first = timer.at;
    if (!first)
        return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*first - now).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

void RunDueTimers()
{
    const Clock::time_point now = Clock::now();
    std::vector<int> due;
    for (const auto& [id, timer] : loop->timers)
        if (timer.at && *timer.at <= now)
            due.push_back(id);
    for (int id : due)
        if (auto timer = loop->timers.find(id); timer != loop->timers.end()) {
            timer->second.at.reset();
            Task(timer->second.due)(); // a copy: it may remove its own timer
        }
}

// One look at the connection, one sleep and what woke it. The connection is
// drained before each sleep, not only when poll() says so (see
// connection_drain.h). While paused it is only flushed: its events wait. A
// pause the drain itself asked for holds from this sleep on, so a moving
// pointer wakes the loop once a pause, not once more for its next event. The
// connection's fd is first, the wake-up second; each source's revents go to
// its handler.
void Turn()
{
    if (Clock::now() < loop->pausedUntil)
        XFlush(loop->display);
    else
        DrainEvents();
    const bool paused = Clock::now() < loop->pausedUntil;
    std::vector<pollfd> fds{{paused ? -1 : ConnectionNumber(loop->display), POLLIN, 0}, {gate.wake, POLLIN, 0}};
    std::vector<int> ids;
    for (const auto& [id, source] : loop->sources) {
        fds.push_back({source.fd, source.events, 0});
        ids.push_back(id);
    }
    if (lost || poll(fds.data(), fds.size(), WaitMs(Clock::now(), paused)) < 0)
        return; // EINTR
    if (fds[1].revents)
        RunPosted();
    // A copy is called: a handler may take its own watch away.
    for (size_t i = 0; i < ids.size() && !lost; ++i)
        if (auto source = loop->sources.find(ids[i]); fds[i + 2].revents && source != loop->sources.end())
            std::function<void(short)>(source->second.handler)(fds[i + 2].revents);
    if (!lost)
        RunDueTimers();
}

// The server is gone: the parties drop what they hold on it, and tasks still
// waiting are told the loop is gone. The connections are left as they are:
// closing them would only talk to a server that is gone.
void End()
{
    for (auto& [id, party] : loop->parties)
        if (party.client.lost)
            party.client.lost();
    std::vector<Posted> posted;
    {
        std::lock_guard lock(gate.mutex);
        posted.swap(gate.posted);
        gate.running = false;
        close(gate.wake);
        gate.wake = -1;
    }
    for (Posted& task : posted)
        task(false);
    shared = nullptr;
    sharedData = nullptr;
    delete loop;
    loop = nullptr;
}

void Run()
{
    onLoopThread = true;
    while (!lost)
        Turn();
    End();
}

// Under gate.mutex. The connection is made on the caller's thread: Xlib ends
// the process when the server goes while a connection is being made, so it
// can happen only where the caller is starting something anyway.
bool StartLocked()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    gate.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (gate.wake < 0) {
        XCloseDisplay(display);
        return false;
    }
    lost = false;
    shared = display;
    Guard(display);
    loop = new Loop;
    loop->display = display;
    try {
        std::thread(Run).detach();
    } catch (const std::system_error&) {
        close(gate.wake);
        gate.wake = -1;
        shared = nullptr;
        delete loop;
        loop = nullptr;
        XCloseDisplay(display);
        return false;
    }
    gate.running = true;
    return true;
}

bool Enqueue(Posted task, bool start)
{
    std::lock_guard lock(gate.mutex);
    if (!gate.running && (!start || !StartLocked()))
        return false;
    gate.posted.push_back(std::move(task));
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(gate.wake, &one, sizeof one);
    return true;
}

} // namespace

bool Call(const Task& task, bool start)
{
    if (onLoopThread) {
        task();
        return true;
    }
    std::promise<bool> done;
    std::future<bool> ran = done.get_future();
    if (!Enqueue(
            [&](bool live) {
                if (live)
                    task();
                done.set_value(live);
            },
            start))
        return false;
    return ran.get();
}

bool Post(Task task)
{
    return Enqueue(
        [task = std::move(task)](bool live) {
            if (live)
                task();
        },
        true);
}

bool OnLoopThread() { return onLoopThread; }

Display* Connection() { return loop->display; }

int Watch(int fd, short events, std::function<void(short)> handler)
{
    const int id = loop->nextId++;
    loop->sources[id] = Source{fd, events, std::move(handler)};
    return id;
}

void Unwatch(int id) { loop->sources.erase(id); }

int AddTimer(Task due)
{
    const int id = loop->nextId++;
    loop->timers[id] = Timer{std::move(due), std::nullopt};
    return id;
}

void SetTimer(int id, int ms)
{
    if (auto timer = loop->timers.find(id); timer != loop->timers.end())
        timer->second.at = ms < 0 ? std::nullopt : std::optional(Clock::now() + std::chrono::milliseconds(ms));
}

void RemoveTimer(int id) { loop->timers.erase(id); }

int AddXClient(XClient client)
{
    const int id = loop->nextId++;
    loop->parties[id] = Party{std::move(client)};
    return id;
}

void RemoveXClient(int id)
{
    if (loop->parties.erase(id))
        UpdateRootInput();
}

void SelectRootInput(int id, long mask)
{
    if (auto party = loop->parties.find(id); party != loop->parties.end() && party->second.rootMask != mask) {
        party->second.rootMask = mask;
        UpdateRootInput();
    }
}

void PauseEvents(int ms) { loop->pausedUntil = Clock::now() + std::chrono::milliseconds(ms); }

bool ErrorSince(unsigned long serial) { return lastErrorSerial >= serial; }

void Adopt(Display* display)
{
    sharedData = display;
    if (display)
        Guard(display);
}

} // namespace saverloop
