#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A film played as a browser plays one: a long-lived client on the session
# bus that holds org.freedesktop.ScreenSaver (Inhibit on /ScreenSaver) for as
# long as it runs, and takes its hold again from whoever owns the name next
# when the owner changes, as players that follow the name do. Each hold's
# owner and cookie are printed, one line each ("OWNER COOKIE", or "OWNER
# failed: ERROR" when the call was refused).
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

NAME = "org.freedesktop.ScreenSaver"
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


def hold(owner):
    if not owner:
        print("nobody", flush=True)
        return
    try:
        saver = dbus.Interface(bus.get_object(NAME, "/ScreenSaver"), NAME)
        print(owner, int(saver.Inhibit("firefox", "video-playing")), flush=True)
    except dbus.DBusException as error:
        print(owner, "failed:", error.get_dbus_name(), flush=True)


bus.watch_name_owner(NAME, hold)
GLib.MainLoop().run()
