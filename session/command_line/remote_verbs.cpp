// SPDX-License-Identifier: MIT
// What each remote verb asks and prints.
#include "session/remote_saver.h"

namespace {

// JSON strings: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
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

void PrintJson(const RemoteStatus& status, std::FILE* out)
{
    std::fprintf(out, "{\"blanked\": %s, \"seconds_until_blank\": %d, \"holds\": [", status.blanked ? "true" : "false",
                 status.seconds);
    const char* separator = "";
    for (const RemoteHold& hold : status.holds) {
        std::fprintf(out, "%s{\"source\": %s, \"application\": %s, \"reason\": %s}", separator,
                     Quoted(hold.source).c_str(), Quoted(hold.application).c_str(), Quoted(hold.reason).c_str());
        separator = ", ";
    }
    std::fputs("]}\n", out);
}

void PrintText(const RemoteStatus& status, std::FILE* out)
{
    std::fprintf(out, "screen: %s\n", status.blanked ? "blanked" : "lit");
    if (status.seconds < 0)
        std::fputs("blanks in: never\n", out);
    else
        std::fprintf(out, "blanks in: %d s%s\n", status.seconds, status.holds.empty() ? "" : " (held)");
    std::fprintf(out, "holds: %zu\n", status.holds.size());
    for (const RemoteHold& hold : status.holds)
        std::fprintf(out, "  %s\t%s\t%s\n", hold.source.c_str(), hold.application.c_str(), hold.reason.c_str());
}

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

int RunRemoteVerb(RemoteVerb verb, int seconds, bool json, RemoteSaver& saver, std::FILE* out, std::FILE* err)
{
    if (!saver.Connect()) {
        std::fputs("orvane: no running orvane serves the screen saver on this session bus\n", err);
        return 1;
    }
    bool answered = true;
    RemoteStatus status;
    switch (verb) {
    case RemoteVerb::Blank:
        answered = saver.SetActive(true);
        break;
    case RemoteVerb::Wake:
        answered = saver.SetActive(false);
        break;
    case RemoteVerb::Inhibit:
        answered = Inhibit(seconds, saver) == 0;
        break;
    case RemoteVerb::Status:
        answered = saver.Status(&status);
        if (answered)
            (json ? PrintJson : PrintText)(status, out);
        break;
    }
    if (!answered)
        std::fputs("orvane: the screen saver did not answer\n", err);
    return answered ? 0 : 1;
}
