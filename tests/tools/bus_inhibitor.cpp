// SPDX-License-Identifier: MIT
// A program that keeps the screen lit as a video player does: it takes an
// inhibitor on the session bus, prints the cookie and keeps its connection.
// Each line "uninhibit N" on stdin gives cookie N back (and prints "ok");
// "inhibit" takes another and prints its cookie. It ends at the end of stdin.
#include <systemd/sd-bus.h>

#include <cstdio>
#include <iostream>
#include <string>

static sd_bus* bus;

template <typename... Args>
static sd_bus_message* Call(const char* member, const char* types, Args... args)
{
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                           "org.freedesktop.ScreenSaver", member, nullptr, &reply, types, args...) < 0)
        return nullptr;
    return reply;
}

static bool Inhibit(const char* application, const char* reason)
{
    sd_bus_message* reply = Call("Inhibit", "ss", application, reason);
    uint32_t cookie = 0;
    const bool read = reply && sd_bus_message_read(reply, "u", &cookie) > 0;
    sd_bus_message_unref(reply);
    if (!read)
        return false;
    std::printf("%u\n", cookie);
    std::fflush(stdout);
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bus_inhibitor APPLICATION REASON\n");
        return 2;
    }
    if (sd_bus_open_user(&bus) < 0 || !Inhibit(argv[1], argv[2]))
        return 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        unsigned cookie = 0;
        if (std::sscanf(line.c_str(), "uninhibit %u", &cookie) == 1) {
            sd_bus_message* reply = Call("UnInhibit", "u", static_cast<uint32_t>(cookie));
            std::printf(reply ? "ok\n" : "failed\n");
            sd_bus_message_unref(reply);
        } else if (line == "inhibit" && !Inhibit(argv[1], argv[2])) {
            std::printf("failed\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
