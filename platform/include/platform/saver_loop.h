// SPDX-License-Identifier: MIT
// The one thread of libtessmir.so and the one X connection it shares: the
// input listener, the holds and the cover each register what they wait for
// (descriptors, timers, the X events of the root window and of their own
// windows) and are called back on that thread, which sleeps in one poll()
// until one of them has something to do. The thread and its connection start
// at the first Call or Post and live for the process; when the X server drops
// the connection every registered X client is told, the thread ends, and the
// next Call starts afresh.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace saverloop {

using Task = std::function<void()>;

// Runs task on the loop's thread and waits until it has run; starts the loop
// first when `start` and it is not running. False, task not run, when there is
// no display or no loop to run it on.
bool Call(const Task& task, bool start = true);
// Runs task on the loop's thread soon, starting the loop when needed; false
// when there is no display.
bool Post(Task task);
// True on the loop's own thread (inside a Call, a Post or a callback).
bool OnLoopThread();

// The rest is for the loop's thread alone: inside a Call, a Post or a callback.

// The shared connection.
Display* Connection();

// handler(revents) whenever fd shows one of events; returns the watch's id.
int Watch(int fd, short events, std::function<void(short revents)> handler);
void Unwatch(int id);

// due() runs once, `ms` after SetTimer; a negative ms disarms it.
int AddTimer(Task due);
void SetTimer(int id, int ms);
void RemoveTimer(int id);

// A party of the shared connection: every event read is offered to every
// party (each keeps to its windows and the root); burstEnd runs after each
// batch of events; lost runs once if the server drops the connection.
struct XClient {
    std::function<void(XEvent& event)> event;
    Task burstEnd;
    Task lost;
};
int AddXClient(XClient client);
// Takes back the client's root window events too.
void RemoveXClient(int id);
// The root window's events this client wants; the root gets every client's.
void SelectRootInput(int id, long mask);
// Leaves the connection unread for ms: events wait, every other watch is
// still served.
void PauseEvents(int ms);
// Whether the server answered a request of the shared connection numbered
// serial (NextRequest before it) or later with an error, once an XSync has
// brought the answers in: for the few requests whose failure changes what
// the loop does next; every other error is ignored.
bool ErrorSince(unsigned long serial);
// Another connection of this process whose loss counts as the display's loss
// (RECORD's data); its protocol errors are ignored, as the shared one's are.
// nullptr before closing it again.
void Adopt(Display* display);

} // namespace saverloop
