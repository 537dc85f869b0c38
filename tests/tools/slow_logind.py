#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A logind of the tests' own on the system bus ($DBUS_SYSTEM_BUS_ADDRESS)
# whose every answer to a client comes DELAY_MS late, as a slow or stuck
# logind's would: the manager's GetSession, GetSessionByPID, Inhibit and
# ListInhibitors, and one session, c1, with SetIdleHint and SetLockedHint.
# The tests' own controls answer at once: the session's Lock and Unlock send
# those signals, as `loginctl lock-session` makes logind do, and
# test.SlowLogind.Hints(member) lists the values a hint was set to.
#   slow_logind.py DELAY_MS
import os
import sys

import dbus
import dbus.service
import dbus.mainloop.glib
from gi.repository import GLib

MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
CONTROL = "test.SlowLogind"
SESSION_PATH = "/org/freedesktop/login1/session/c1"
DELAY_MS = int(sys.argv[1])


def later(reply, *values):
    GLib.timeout_add(DELAY_MS, lambda: reply(*values) and False)


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/login1")
        self.delays = []  # the read ends of the inhibitors handed out

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o", async_callbacks=("reply", "error"))
    def GetSession(self, session_id, reply, error):
        later(reply, dbus.ObjectPath(SESSION_PATH))

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o", async_callbacks=("reply", "error"))
    def GetSessionByPID(self, pid, reply, error):
        later(reply, dbus.ObjectPath(SESSION_PATH))

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h", async_callbacks=("reply", "error"))
    def Inhibit(self, what, who, why, mode, reply, error):
        read_end, write_end = os.pipe()
        self.delays.append(read_end)
        handed = dbus.types.UnixFd(write_end)
        os.close(write_end)
        later(reply, handed)

    @dbus.service.method(MANAGER, in_signature="", out_signature="a(ssssuu)", async_callbacks=("reply", "error"))
    def ListInhibitors(self, reply, error):
        later(reply, dbus.Array([], signature="(ssssuu)"))


class Session(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, SESSION_PATH)
        self.hints = {"SetIdleHint": [], "SetLockedHint": []}

    @dbus.service.method(SESSION, in_signature="b", out_signature="", async_callbacks=("reply", "error"))
    def SetIdleHint(self, idle, reply, error):
        self.hints["SetIdleHint"].append(bool(idle))
        later(reply)

    @dbus.service.method(SESSION, in_signature="b", out_signature="", async_callbacks=("reply", "error"))
    def SetLockedHint(self, locked, reply, error):
        self.hints["SetLockedHint"].append(bool(locked))
        later(reply)

    @dbus.service.signal(SESSION)
    def Lock(self):
        pass

    @dbus.service.signal(SESSION)
    def Unlock(self):
        pass

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def Send(self, signal):
        {"Lock": self.Lock, "Unlock": self.Unlock}[signal]()

    @dbus.service.method(CONTROL, in_signature="s", out_signature="s")
    def Hints(self, member):
        return " ".join("true" if value else "false" for value in self.hints[member])


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SystemBus()
keep = (dbus.service.BusName("org.freedesktop.login1", bus), Manager(bus), Session(bus))
bus.add_signal_receiver(lambda: loop.quit(), signal_name="Disconnected", path="/org/freedesktop/DBus/Local",
                        dbus_interface="org.freedesktop.DBus.Local")
loop = GLib.MainLoop()
print("ready", flush=True)
loop.run()
