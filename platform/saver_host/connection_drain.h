// SPDX-License-Identifier: MIT
// What the loop does with a connection before it sleeps. Any write or round
// trip (a flush, a position query, a property read, a handler's own request)
// may read the server's next events off the socket into the client
// library's buffers, where poll() no longer sees them; so the connection is
// flushed and read again after every batch, and the loop sleeps only once a
// read that follows the last flush finds nothing.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <functional>

// The calls the drain makes on a connection: the real one is Xlib's, the
// tests' a recording fake.
class DrainedConnection {
public:
    virtual ~DrainedConnection() = default;
    // Sends what waits in the output buffer.
    virtual void Flush() = 0;
    // The events that can be had without blocking: those in the library's
    // queue and those waiting on the socket.
    virtual int Readable() = 0;
    virtual void Next(XEvent* event) = 0;
};

// Offers every event, a batch at a time, with batchEnd after each; returns
// with the output flushed and nothing left to read, or once `lost`.
void DrainConnection(DrainedConnection& connection, const std::function<void(XEvent&)>& offer,
                     const std::function<void()>& batchEnd, const std::atomic<bool>& lost);

// The shared connection, through Xlib.
class XlibDrainedConnection final : public DrainedConnection {
public:
    explicit XlibDrainedConnection(Display* display) : display_(display) {}
    void Flush() override { XFlush(display_); }
    int Readable() override { return XEventsQueued(display_, QueuedAfterReading); }
    void Next(XEvent* event) override { XNextEvent(display_, event); }

private:
    Display* display_;
};
