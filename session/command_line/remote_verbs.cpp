// SPDX-License-Identifier: MIT
// What each remote verb asks and prints.
#include "session/remote_saver.h"

#include <algorithm>
#include <utility>

#include "session/bus_names.h"

namespace {

// JSON strings: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text)
{
    // The result carries its own quotes, so callers put it into JSON with a bare %s.
    std::string out = "\"";
    // Unsigned, so that the bytes of UTF-8 text, 0x80 and above, are not negative and taken for
    // control characters; they pass through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// "host:number.screen" as (host, number): the screen is one display's, and
// "unix:N" is how Xlib spells the local ":N".
std::pair<std::string, std::string> DisplayServer(const std::string& name)
{
    // The last colon, since a host may hold colons itself: "::1:0" splits into "::1" and "0".
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return {name, ""};
    std::string host = name.substr(0, colon);
    // The dot is looked for after the colon, so dots in the host do not count: "a.b:10.2" has its
    // colon at 3 and the dot at 6, which leaves two characters, "10". With no dot the length is
    // huge and substr stops at the end of the name.
    const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    return {host == "unix" ? "" : host, number};
}

// ":0", ":0.1" and "unix:0" are the same display. Hosts are compared as text, so "localhost:0" is
// another one.
bool SameDisplay(const std::string& a, const std::string& b) { return DisplayServer(a) == DisplayServer(b); }

// "DUMMY0 1024x768+0+0", as xrandr writes a geometry.
std::string Geometry(const MonitorArea& m)
{
    // Four ints of at most 11 characters each, the "x" and the terminator fit with room to spare.
    char text[64];
    // %+d writes the sign for zero and positive offsets too: a monitor at -1024, 0 ends in
    // "-1024+0".
    std::snprintf(text, sizeof text, "%dx%d%+d%+d", m.width, m.height, m.x, m.y);
    return text;
}

// Begins with a comma, so it can only follow a key already written. An empty list still prints
// "monitors": [], where a nullptr in PrintJson leaves the key out.
void PrintJsonMonitors(const std::vector<MonitorArea>& monitors, std::FILE* out)
{
    std::fputs(", \"monitors\": [", out);
    const char* separator = "";
    for (const MonitorArea& m : monitors) {
        std::fprintf(out, "%s{\"name\": %s, \"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d}", separator,
                     Quoted(m.name).c_str(), m.x, m.y, m.width, m.height);
        separator = ", ";
    }
    std::fputs("]", out);
}

// An ignored hold holds nothing.
bool Held(const RemoteStatus& status)
{
    // False for an empty list as well as for one with only ignored holds.
    return std::any_of(status.holds.begin(), status.holds.end(), [](const RemoteHold& h) { return !h.ignored; });
}

// The warning lasts until the blank; -1 while none runs.
int WarningSecondsLeft(const RemoteStatus& status)
{
    // 0 is a real answer, the last second of a warning, so callers must test for >= 0 and not for
    // nonzero.
    return status.warning && !status.blanked && status.seconds >= 0 ? status.seconds : -1;
}

// `monitors`: nullptr when the copy did not tell them.
void PrintJson(const RemoteStatus& status, const std::vector<MonitorArea>* monitors, const RemoteServer& server,
               std::FILE* out)
{
    // These keys are in every answer, "lock" even when its text is empty. seconds_until_blank is
    // passed on as it came, so a negative number stands for what PrintText calls "never".
    std::fprintf(out,
                 "{\"display\": %s, \"pid\": %u, \"lock\": %s, \"blanked\": %s, \"seconds_until_blank\": %d, "
                 "\"warning_seconds_left\": %d, \"holds\": [",
                 Quoted(server.display).c_str(), server.pid, Quoted(status.lock).c_str(),
                 status.blanked ? "true" : "false", status.seconds, WarningSecondsLeft(status));
    const char* separator = "";
    for (const RemoteHold& hold : status.holds) {
        std::fprintf(out,
                     "%s{\"source\": %s, \"application\": %s, \"reason\": %s, \"process\": %s, \"age_seconds\": %u, "
                     "\"ignored\": %s}",
                     separator, Quoted(hold.source).c_str(), Quoted(hold.application).c_str(),
                     Quoted(hold.reason).c_str(), Quoted(hold.process).c_str(), hold.age,
                     hold.ignored ? "true" : "false");
        separator = ", ";
    }
    std::fputs("]", out);
    // Each optional key brings its own leading comma, so the object stays valid whichever of them
    // are left out.
    if (!status.input.empty())
        std::fprintf(out, ", \"input\": %s", Quoted(status.input).c_str());
    if (!status.screensaverOwner.empty())
        std::fprintf(out, ", \"screensaver_owner\": %s", Quoted(status.screensaverOwner).c_str());
    if (!status.darkBy.empty())
        std::fprintf(out, ", \"dark_by\": %s", Quoted(status.darkBy).c_str());
    if (!status.power.empty())
        std::fprintf(out, ", \"power\": %s", Quoted(status.power).c_str());
    if (monitors)
        PrintJsonMonitors(*monitors, out);
    if (!status.settings.empty()) {
        std::fputs(", \"settings\": {", out);
        // The holds may have left ", " here; without the reset the first setting would start with
        // a comma.
        separator = "";
        for (const auto& [key, value] : status.settings) {
            // Values are written as JSON strings, numbers and switches included.
            std::fprintf(out, "%s%s: %s", separator, Quoted(key).c_str(), Quoted(value).c_str());
            separator = ", ";
        }
        std::fputs("}", out);
    }
    std::fputs("}\n", out);
}

void PrintText(const RemoteStatus& status, const std::vector<MonitorArea>* monitors, const RemoteServer& server,
               std::FILE* out)
{
    std::fprintf(out, "served by: pid %u on display %s\n", server.pid, server.display.c_str());
    if (!status.lock.empty())
        std::fprintf(out, "lock: %s\n", status.lock.c_str());
    if (!status.input.empty())
        std::fprintf(out, "input: %s\n", status.input.c_str());
    if (!status.power.empty())
        std::fprintf(out, "power: %s\n", status.power.c_str());
    if (!status.screensaverOwner.empty())
        std::fprintf(out, "%s: owned by %s, not orvane\n", SCREENSAVER_NAME, status.screensaverOwner.c_str());
    // Another cause of darkness is named only while the saver itself has not blanked; PrintJson
    // gives both facts side by side.
    if (!status.blanked && !status.darkBy.empty())
        std::fprintf(out, "screen: dark by %s\n", status.darkBy.c_str());
    else
        std::fprintf(out, "screen: %s\n", status.blanked ? "blanked" : "lit");
    if (status.seconds < 0)
        std::fputs("blanks in: never\n", out);
    else
        std::fprintf(out, "blanks in: %d s%s\n", status.seconds, Held(status) ? " (held)" : "");
    if (WarningSecondsLeft(status) >= 0)
        std::fprintf(out, "warning: %d s left\n", WarningSecondsLeft(status));
    if (monitors && !monitors->empty()) { // a Wayland session's copy sees none
        std::fputs("monitors:", out);
        const char* separator = " ";
        for (const MonitorArea& m : *monitors) {
            std::fprintf(out, "%s%s %s", separator, m.name.c_str(), Geometry(m).c_str());
            separator = ", ";
        }
        std::fputs("\n", out);
    }
    for (const auto& [key, value] : status.settings)
        std::fprintf(out, "%s: %s\n", key.c_str(), value.empty() ? "(none)" : value.c_str());
    // Counts ignored holds too, as they are listed below with their mark.
    std::fprintf(out, "holds: %zu\n", status.holds.size());
    // Tabs part the fields, and a process without a name prints "?" so that its column does not
    // look empty.
    for (const RemoteHold& hold : status.holds)
        std::fprintf(out, "  %s\t%s\t%s\t%s\t%u s%s\n", hold.source.c_str(), hold.application.c_str(),
                     hold.reason.c_str(), hold.process.empty() ? "?" : hold.process.c_str(), hold.age,
                     hold.ignored ? "\tignored" : "");
}

// Takes a hold, waits, and gives the hold back by the cookie it was handed. Without a hold there
// is nothing to wait for, so a failed request returns 1 at once.
int Inhibit(int seconds, RemoteSaver& saver)
{
    uint32_t cookie = 0;
    if (!saver.Inhibit("orvane --inhibit", "held from the command line", &cookie))
        return 1;
    saver.Wait(seconds);
    saver.UnInhibit(cookie);
    return 0;
}

} // namespace

// Finds the serving copy, checks that it watches the right display, and only then sends the verb.
// Returns 0 if the verb was answered and 1 for each failure, with the reason on err, so out
// carries nothing but a status.
int RunRemoteVerb(RemoteVerb verb, int seconds, bool json, const std::string& display, RemoteSaver& saver,
                  std::FILE* out, std::FILE* err)
{
    RemoteServer server;
    // Serving is asked only once Connect has succeeded; either failure gives the same message.
    if (!saver.Connect() || !saver.Serving(&server)) {
        std::fputs("orvane: no running orvane serves the screen saver on this session bus\n", err);
        return 1;
    }
    // The bus belongs to the session and not to a display, so the copy found may watch another
    // one: with DISPLAY ":1" and a copy on ":0" a --lock must not lock ":0". An empty name skips
    // the check.
    if (!display.empty() && !SameDisplay(display, server.display)) {
        std::fprintf(err, "orvane: no running orvane serves the screen saver of display %s (the copy on this session bus watches %s)\n",
                     display.c_str(), server.display.c_str());
        return 1;
    }
    bool answered = true;
    RemoteStatus status;
    std::string refusal;
    switch (verb) {
    case RemoteVerb::Blank:
        answered = saver.SetActive(true);
        break;
    case RemoteVerb::Wake:
        answered = saver.SetActive(false);
        break;
    case RemoteVerb::Lock:
        answered = saver.Lock(&refusal);
        // Looked at before the answer: a refusal has its own message and returns here, so it is
        // not also reported as a saver that did not answer.
        if (!refusal.empty()) {
            std::fprintf(err, "orvane: not locked: %s\n", refusal.c_str());
            return 1;
        }
        break;
    case RemoteVerb::Inhibit:
        // Inhibit returns an exit status, where 0 is success, so it is turned round to fit
        // answered.
        answered = Inhibit(seconds, saver) == 0;
        break;
    case RemoteVerb::Status:
        answered = saver.Status(&status);
        // Declared in the if, the vector lives until the printing is done, so the pointer handed
        // on stays valid. If Monitors fails, the status is still printed, without them; if Status
        // fails, nothing goes to out.
        if (std::vector<MonitorArea> monitors; answered)
            (json ? PrintJson : PrintText)(status, saver.Monitors(&monitors) ? &monitors : nullptr, server, out);
        break;
    }
    if (!answered)
        std::fputs("orvane: the screen saver did not answer\n", err);
    return answered ? 0 : 1;
}
