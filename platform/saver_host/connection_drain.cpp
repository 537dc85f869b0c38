// SPDX-License-Identifier: MIT
#include "connection_drain.h"

// Takes only as many events as the last read counted, so those queued meanwhile wait for the next
// batch; lost is tested again after every offer and batchEnd.
void DrainConnection(DrainedConnection& connection, const std::function<void(XEvent&)>& offer,
                     const std::function<void()>& batchEnd, const std::atomic<bool>& lost)
{
    connection.Flush();
    int queued = connection.Readable();
    while (queued > 0 && !lost) {
        for (; queued > 0 && !lost; --queued) {
            XEvent event;
            connection.Next(&event);
            offer(event);
        }
        batchEnd();
        if (lost)
            return;
        connection.Flush();
        queued = connection.Readable();
    }
}
