// SPDX-License-Identifier: MIT
// org.freedesktop.ScreenSaver's methods and the rule of the holds; see
// screensaver_service.h.
#include "screensaver_service.h"

#include <algorithm>
#include <cstdio>

#include "session/bus_interfaces.h"

namespace {

// Answers the calls that reach the saver over the session bus and keeps the countdown from running
// out while a hold stands. Handle sorts each bus event into process news, a departed owner or a
// method call, which goes through Method to BusPlumbing or SaverMethod; Look brings in the X
// server's holds and ends the overdue ones. Both finish in KeepHeld, which announces a change of
// the blank and reloads the countdown, so a change to the holds takes effect in the same call.
constexpr const char* UNKNOWN_METHOD = "org.freedesktop.DBus.Error.UnknownMethod";

} // namespace

void ScreenSaverService::SetRules(HoldRules rules)
{
    rules_ = std::move(rules);
    // Reads the member, not the parameter, which the line above has moved from.
    holds_.SetIgnored(rules_.ignore);
}

void ScreenSaverService::Handle(const BusCall& call, int64_t now)
{
    if (call.processTold)
        holds_.SetProcess(call.sender, call.process);
    else if (call.member.empty())
        holds_.RemoveOwner(call.sender);
    else
        Method(call, now);
    KeepHeld(now);
}

void ScreenSaverService::Look(std::vector<Hold> serverHolds, int64_t now)
{
    holds_.SetServerHolds(std::move(serverHolds), now);
    // Ended before KeepHeld runs, so that an expired last hold is noticed in this look and not the
    // next.
    EndOldHolds(now);
    KeepHeld(now);
}

// SetActive(false) and the reset are input: they light a dark screen too.
void ScreenSaverService::Lit() { saver_.Activity(); }

// Introspectable and Peer, on every path of the tree; false for any other call.
bool ScreenSaverService::BusPlumbing(const BusCall& call)
{
    const std::string& m = call.member;
    // D-Bus lets a caller leave the interface out; such a call matches on its member name alone.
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
    // A call that names Introspectable or Peer stops here. SaverMethod matches the standard
    // methods by member only, so it would otherwise take an Inhibit sent to Peer for its own.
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
        // -1 stands for no blank to come: already dark, held dark by a lock, saver off or no
        // countdown running.
        bus_.ReplyStatus(call, dark, dark ? -1 : SecondsUntilBlank(state), holds_.All(), now);
    } else if (call.interface == ORVANE_INTERFACE && m == "Settings") {
        bus_.ReplySettings(call, Settings());
    } else if (call.interface == ORVANE_INTERFACE && m == "Display") {
        bus_.ReplyString(call, display_);
    } else if (call.interface == ORVANE_INTERFACE && m == "LockState") {
        bus_.ReplyString(call, lock_.State());
    } else if (call.interface == ORVANE_INTERFACE && m == "Input") {
        bus_.ReplyString(call, saver_.Input());
    } else if (call.interface == ORVANE_INTERFACE && m == "Monitors") {
        bus_.ReplyMonitors(call, monitors_());
    } else if (call.interface == ORVANE_INTERFACE && m == "Power") {
        // power_, warning_ and darkBy_ may be unset and then give an empty string or false;
        // monitors_ above is called without a test, so it has to be set.
        bus_.ReplyString(call, power_ ? power_() : std::string());
    } else if (call.interface == ORVANE_INTERFACE && m == "Warning") {
        bus_.ReplyBool(call, warning_ && warning_());
    } else if (call.interface == ORVANE_INTERFACE && m == "DarkBy") {
        bus_.ReplyString(call, darkBy_ ? darkBy_() : "");
    } else if (m == "Inhibit" && call.strings.size() == 2) {
        // Inhibit reads strings[0] and strings[1]; with any other number of strings the call falls
        // through to the unknown method error.
        Inhibit(call, now);
    } else if (m == "UnInhibit") {
        holds_.Remove(call.number); // an unknown cookie changes nothing
        bus_.ReplyEmpty(call);
    } else if (m == "GetActive") {
        // The blank alone, unlike Status, which also counts a screen held by a lock as dark.
        bus_.ReplyBool(call, state.blanked);
    } else if (m == "SetActive") {
        // KeepHeld runs after this method, so the ActiveChanged it sends follows the reply.
        call.flag ? saver_.Blank() : Lit();
        bus_.ReplyBool(call, true);
    } else if (m == "GetActiveTime") {
        bus_.ReplyUint(call, blanked_ ? static_cast<uint32_t>(now - blankedSince_) : 0);
    } else if (m == "GetSessionIdleTime") {
        // Seconds since the countdown was last reloaded: reload 600 and countdown 450 give 150,
        // and a blank noted 20 s ago adds 20. A negative value in either counts as no idle time.
        const int idle = state.reload >= 0 && state.countdown >= 0 ? state.reload - state.countdown : 0;
        bus_.ReplyUint(call, static_cast<uint32_t>(idle + (blanked_ ? now - blankedSince_ : 0)));
    } else if (m == "SimulateUserActivity") {
        Lit();
        bus_.ReplyEmpty(call);
    } else if (m == "Lock") {
        if (const std::string refused = lock_.Lock(); refused.empty())
            bus_.ReplyEmpty(call);
        else
            bus_.ReplyError(call, LOCK_REFUSED_ERROR, refused);
    } else {
        bus_.ReplyError(call, UNKNOWN_METHOD, "no method " + m + " here");
    }
}

// With programs to ignore, a new caller's hold waits for the bus to say
// which process it is: an ignored one never holds, not even for a moment.
void ScreenSaverService::Inhibit(const BusCall& call, int64_t now)
{
    const bool ask = holds_.Ignoring() && !holds_.Asked(call.sender);
    bus_.ReplyUint(call, holds_.Add(call.strings[0], call.strings[1], call.sender, now, ask));
    // The answer comes back through Handle with processTold set, and SetProcess gives it to the
    // holds.
    if (ask)
        bus_.AskProcess(call.sender);
}

void ScreenSaverService::EndOldHolds(int64_t now)
{
    for (const Hold& hold : holds_.EndOlderThan(rules_.maxSeconds, now))
        std::fprintf(stderr, "tessmir: ended the hold of %s (%s, %s) after %lld s: MaxHoldSeconds is %d\n",
                     hold.application.c_str(), hold.process.empty() ? "?" : hold.process.c_str(), hold.owner.c_str(),
                     static_cast<long long>(now - hold.since), rules_.maxSeconds);
}

std::vector<ShownSetting> ScreenSaverService::Settings() const
{
    // Joined with commas, so "a" and "b" show as "a, b" and an empty list as an empty string.
    std::string ignore;
    for (const std::string& name : rules_.ignore)
        ignore += (ignore.empty() ? "" : ", ") + name;
    return {{"IgnoreHolds", ignore},
            {"MaxHoldSeconds", std::to_string(rules_.maxSeconds)},
            {"CornerDwell", std::to_string(rules_.cornerDwellMs)}};
}

void ScreenSaverService::KeepHeld(int64_t now)
{
    const saverhost::SaverState state = saver_.State();
    SignalChange(state, now);
    // A hold does not stop the countdown: it is reloaded on each call here, so calls must keep
    // coming within the delay. A blanked screen gets no activity, since that would light it.
    const bool held = holds_.Held();
    // The last hold gone: one key starts the full delay again.
    if ((held || held_) && !state.blanked)
        saver_.Activity();
    // Updated on a dark screen too, so a hold that ended in the dark causes no reload once the
    // screen is lit.
    held_ = held;
}

void ScreenSaverService::SignalChange(const saverhost::SaverState& state, int64_t now)
{
    if (state.blanked == blanked_)
        return;
    // The time is when the change was noticed here, not when the screen went dark; GetActiveTime
    // and GetSessionIdleTime count from it.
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
