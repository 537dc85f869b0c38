// SPDX-License-Identifier: MIT
// Recording fakes of the session bus and of the countdown for the screen
// saver service's tests: every reply, signal, key and blank lands in one
// ordered journal; the countdown's state is whatever the test sets.
#pragma once

#include <string>
#include <vector>

#include "lock_control.h"
#include "session/saver_control.h"
#include "session/session_bus.h"

// Lets a test drive the screen saver service without a real bus, countdown or lock. The three
// fakes hold a reference to one journal, so the order between a reply, a key, a blank and a lock
// request can be checked across them. That journal must outlive them all. Plain state queries
// leave no entry, so reading state does not disturb the expected sequence.
struct ServiceJournal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
};

class RecordingSessionBus final : public SessionBus {
public:
    explicit RecordingSessionBus(ServiceJournal& journal) : journal_(journal) {}
    std::vector<Hold> lastHolds;
    int64_t lastNow = 0;
    std::string machineId = "0123456789abcdef0123456789abcdef";

    // The "()" marks a reply that carries no value.
    void ReplyEmpty(const BusCall& call) override { journal_.Add(call.member + " -> ()"); }
    void ReplyBool(const BusCall& call, bool value) override
    {
        journal_.Add(call.member + " -> " + (value ? "true" : "false"));
    }
    void ReplyUint(const BusCall& call, uint32_t value) override
    {
        journal_.Add(call.member + " -> " + std::to_string(value));
    }
    void ReplyString(const BusCall& call, const std::string& value) override
    {
        journal_.Add(call.member + " -> " + value);
    }
    std::string MachineId() override { return machineId; }
    void ReplyStatus(const BusCall& call, bool blanked, int32_t seconds, const std::vector<Hold>& holds,
                     int64_t now) override
    {
        // The journal line gives only the number of holds, so the list and the time are kept for
        // tests that look inside them. Blanked, 30 seconds and two holds end the line with "->
        // dark 30 s, 2 holds".
        lastHolds = holds;
        lastNow = now;
        journal_.Add(call.member + " -> " + (blanked ? "dark " : "lit ") + std::to_string(seconds) + " s, " +
                     std::to_string(holds.size()) + " holds");
    }
    void ReplyMonitors(const BusCall& call, const std::vector<MonitorArea>& monitors) override
    {
        // Each monitor brings its own leading space, so an empty list ends the line at "->". A
        // monitor "A" of 1024 by 768 at 0,0 adds " A 1024x768+0+0".
        std::string text;
        for (const MonitorArea& m : monitors)
            text += " " + m.name + " " + std::to_string(m.width) + "x" + std::to_string(m.height) + "+" +
                std::to_string(m.x) + "+" + std::to_string(m.y);
        journal_.Add(call.member + " ->" + text);
    }
    // Only the error's name is journaled; the message is dropped, so its wording can change
    // without breaking a test.
    void ReplyError(const BusCall& call, const char* name, const std::string&) override
    {
        journal_.Add(call.member + " -> error " + name);
    }
    void ReplySettings(const BusCall& call, const std::vector<ShownSetting>& settings) override
    {
        std::string text;
        for (const ShownSetting& s : settings)
            text += " " + s.key + "=" + s.value;
        journal_.Add(call.member + " ->" + text);
    }
    void AskProcess(const std::string& name) override { journal_.Add("AskProcess " + name); }
    void ActiveChanged(bool active) override { journal_.Add(std::string("ActiveChanged ") + (active ? "true" : "false")); }

private:
    ServiceJournal& journal_;
};

// Keys reload the countdown and light the screen, a blank darkens it, as the
// library's hook would.
class RecordingSaverControl final : public SaverControl {
public:
    // Starts enabled and lit-side counters full: reload and countdown both stand at 6, so a test
    // that sets nothing begins with a whole delay ahead.
    explicit RecordingSaverControl(ServiceJournal& journal) : journal_(journal)
    {
        state.enabled = true;
        state.reload = state.countdown = 6;
        state.screenCx = 1024;
        state.screenCy = 768;
    }
    saverhost::SaverState state;
    std::string input = "x11";

    saverhost::SaverState State() override { return state; }
    std::string Input() override { return input; }
    // Restarts the countdown from the current reload value: with reload 6 and countdown 2 it goes
    // back to 6.
    void Activity() override
    {
        journal_.Add("key");
        state.countdown = state.reload;
        state.blanked = false;
    }
    // Leaves the countdown as it was; only Activity or SetDelay moves it.
    void Blank() override
    {
        journal_.Add("blank");
        state.blanked = true;
    }
    // Sets both values, so the new delay starts over at once; a blanked screen stays blanked.
    void SetDelay(int seconds) override
    {
        journal_.Add("delay " + std::to_string(seconds));
        state.reload = state.countdown = seconds;
    }
    void TellMoves(bool on) override { journal_.Add(on ? "tell moves" : "tell no moves"); }

private:
    ServiceJournal& journal_;
};

// Lock journals the request and returns the scripted refusal, but changes neither state nor held.
// A test that needs the lock to appear taken afterwards sets those fields itself.
class RecordingLockControl final : public LockControl {
public:
    explicit RecordingLockControl(ServiceJournal& journal) : journal_(journal) {}
    std::string state;
    std::string refusal; // none: it locks
    bool held = false;

    std::string Lock() override
    {
        journal_.Add("lock");
        return refusal;
    }
    std::string State() override { return state; }
    bool Held() override { return held; }

private:
    ServiceJournal& journal_;
};
