// SPDX-License-Identifier: MIT
// A port bus for the saver's dispatch tests. It journals every granted range
// request as "first-last" in hex, notes whether a request came while another
// range was still held (two adapter sequences overlapping), and answers like
// a monochrome adapter in text mode: a retrace bit at 0x3BA that flips on
// every read, light-pen address 0; every other port reads 0xFF. Safe to use
// from several threads at once.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/port_bus.h"

class PortRangeJournal : public PortBus {
public:
    // Puts the journal in place of the system bus for the lifetime of the scope.
    struct Scope;

    std::vector<std::string> Requests();
    int Overlaps() const { return overlaps_; }
    // Whether screenBlanked was already set at each request, in order.
    std::vector<uint16_t> BlankedAtRequests();

    USHORT Access(USHORT reserved, USHORT release, USHORT first, USHORT last) override;
    BYTE In(USHORT port) override;
    void Out(USHORT port, BYTE value) override;

private:
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<uint16_t> blankedAtRequests_;
    std::atomic<int> held_{0};
    std::atomic<int> overlaps_{0};
    std::atomic<BYTE> retrace_{0};
};

struct PortRangeJournal::Scope {
    PortRangeJournal bus;
    Scope() : previous(SetPortBus(&bus)) {}
    ~Scope() { SetPortBus(previous); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    PortBus* previous;
};
