// SPDX-License-Identifier: MIT
// A program that keeps the screen lit as a video player does: it takes an
// inhibitor on the session bus, prints the cookie and keeps its connection.
// Each line "uninhibit N" on stdin gives cookie N back (and prints "ok");
// "inhibit" takes another and prints its cookie. It ends at the end of stdin.
#include <dbus/dbus.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

static DBusConnection* bus;

static DBusMessage* Call(const char* member, int firstType, ...)
{
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                     "org.freedesktop.ScreenSaver", member);
    va_list args;
    va_start(args, firstType);
    dbus_message_append_args_valist(call, firstType, args);
    va_end(args);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 5000, nullptr);
    dbus_message_unref(call);
    return reply;
}

static bool Inhibit(const char* application, const char* reason)
{
    DBusMessage* reply = Call("Inhibit", DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID);
    dbus_uint32_t cookie = 0;
    if (!reply || !dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID))
        return false;
    dbus_message_unref(reply);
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
    bus = dbus_bus_get(DBUS_BUS_SESSION, nullptr);
    if (!bus || !Inhibit(argv[1], argv[2]))
        return 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        unsigned cookie = 0;
        if (std::sscanf(line.c_str(), "uninhibit %u", &cookie) == 1) {
            dbus_uint32_t value = cookie;
            DBusMessage* reply = Call("UnInhibit", DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
            std::printf(reply ? "ok\n" : "failed\n");
            if (reply)
                dbus_message_unref(reply);
        } else if (line == "inhibit" && !Inhibit(argv[1], argv[2])) {
            std::printf("failed\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
