// SPDX-License-Identifier: MIT
// org.freedesktop.ScreenSaver's methods and the rule of the holds; see
// screensaver_service.h.
#include "screensaver_service.h"

#include <algorithm>

#include "session/bus_interfaces.h"

namespace {

constexpr const char* UNKNOWN_METHOD = "org.freedesktop.DBus.Error.UnknownMethod";

} // namespace

void ScreenSaverService::Handle(const BusCall& call, int64_t now)
{
    if (call.member.empty())
        holds_.RemoveOwner(call.sender);
    else
        Method(call, now);
    KeepHeld(now);
}

void ScreenSaverService::Tick(std::vector<Hold> serverHolds, int64_t now)
{
    holds_.SetServerHolds(std::move(serverHolds));
    KeepHeld(now);
}

// SetActive(false) and the reset are input: they light a dark screen too.
void ScreenSaverService::Lit() { saver_.Activity(); }

// Introspectable and Peer, on every path of the tree; false for any other call.
bool ScreenSaverService::BusPlumbing(const BusCall& call)
{
    const std::string& m = call.member;
    auto of = [&call](const char* interface) { return call.interface.empty() || call.interface == interface; };
    if (of(INTROSPECTABLE_INTERFACE) && m == "Introspect") {
        bus_.ReplyString(call, IntrospectionXml(call.path));
    } else if (of(PEER_INTERFACE) && m == "Ping") {
        bus_.ReplyEmpty(call);
    } else if (of(PEER_INTERFACE) && m == "GetMachineId") {
        const std::string id = bus_.MachineId();
        id.empty() ? bus_.ReplyError(call, "org.freedesktop.DBus.Error.Failed", "this machine has no D-Bus id")
                   : bus_.ReplyString(call, id);
    } else {
        return false;
    }
    return true;
}

void ScreenSaverService::Method(const BusCall& call, int64_t now)
{
    const bool plumbing = call.interface == INTROSPECTABLE_INTERFACE || call.interface == PEER_INTERFACE;
    if (BusPlumbing(call))
        return;
    if (plumbing || !ServedObject(call.path))
        bus_.ReplyError(call, UNKNOWN_METHOD, "no method " + call.member + " at " + call.path);
    else
        SaverMethod(call, now);
}

// org.freedesktop.ScreenSaver's methods and orvane's own, on the served objects.
void ScreenSaverService::SaverMethod(const BusCall& call, int64_t now)
{
    const saverhost::SaverState state = saver_.State();
    const std::string& m = call.member;
    if (call.interface == ORVANE_INTERFACE && m == "Status") {
        // Input lights no screen that a lock holds dark.
        const bool dark = state.blanked || lock_.Held();
        bus_.ReplyStatus(call, dark, dark ? -1 : SecondsUntilBlank(state), holds_.All());
    } else if (call.interface == ORVANE_INTERFACE && m == "Display") {
        bus_.ReplyString(call, display_);
    } else if (call.interface == ORVANE_INTERFACE && m == "LockState") {
        bus_.ReplyString(call, lock_.State());
    } else if (call.interface == ORVANE_INTERFACE && m == "Input") {
        bus_.ReplyString(call, saver_.Input());
    } else if (call.interface == ORVANE_INTERFACE && m == "Monitors") {
        bus_.ReplyMonitors(call, monitors_());
    } else if (call.interface == ORVANE_INTERFACE && m == "Warning") {
        bus_.ReplyBool(call, warning_ && warning_());
    } else if (m == "Inhibit" && call.strings.size() == 2) {
        bus_.ReplyUint(call, holds_.Add(call.strings[0], call.strings[1], call.sender));
    } else if (m == "UnInhibit") {
        holds_.Remove(call.number); // an unknown cookie changes nothing
        bus_.ReplyEmpty(call);
    } else if (m == "GetActive") {
        bus_.ReplyBool(call, state.blanked);
    } else if (m == "SetActive") {
        call.flag ? saver_.Blank() : Lit();
        bus_.ReplyBool(call, true);
    } else if (m == "GetActiveTime") {
        bus_.ReplyUint(call, blanked_ ? static_cast<uint32_t>(now - blankedSince_) : 0);
    } else if (m == "GetSessionIdleTime") {
        const int idle = state.reload >= 0 && state.countdown >= 0 ? state.reload - state.countdown : 0;
        bus_.ReplyUint(call, static_cast<uint32_t>(idle + (blanked_ ? now - blankedSince_ : 0)));
    } else if (m == "SimulateUserActivity") {
        Lit();
        bus_.ReplyEmpty(call);
    } else if (m == "Lock") {
        lock_.Lock();
        bus_.ReplyEmpty(call);
    } else {
        bus_.ReplyError(call, UNKNOWN_METHOD, "no method " + m + " here");
    }
}

void ScreenSaverService::KeepHeld(int64_t now)
{
    const saverhost::SaverState state = saver_.State();
    SignalChange(state, now);
    const bool held = holds_.Held();
    // The last hold gone: one key starts the full delay again.
    if ((held || held_) && !state.blanked)
        saver_.Activity();
    held_ = held;
}

void ScreenSaverService::SignalChange(const saverhost::SaverState& state, int64_t now)
{
    if (state.blanked == blanked_)
        return;
    blanked_ = state.blanked;
    blankedSince_ = now;
    bus_.ActiveChanged(blanked_);
}

int32_t ScreenSaverService::SecondsUntilBlank(const saverhost::SaverState& state) const
{
    if (state.blanked || !state.enabled || state.countdown < 0)
        return -1;
    return state.countdown;
}
