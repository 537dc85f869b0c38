// SPDX-License-Identifier: MIT
// The names screen savers own, followed on the service's own connection:
// org.freedesktop.ScreenSaver is asked for once, queued and never taken from
// anyone (no replacement either way), so whoever owns it keeps it and the
// bus hands it over the moment it frees (NameAcquired). Who owns it, and who
// owns a desktop saver's name (bus_names.h), is asked of the bus daemon
// without waiting: the replies and the owners' changes come in with the rest
// of the traffic and become NameNews.
#pragma once

#include <dbus/dbus.h>

#include <map>
#include <string>
#include <vector>

#include "session/name_news.h"

class DBusNameWatch {
public:
    // Queues for the freedesktop name, and asks who owns the others, without
    // waiting: the answers come to Take().
    void Start(DBusConnection* connection);
    void Stop() { connection_ = nullptr; }
    bool Owned() const { return owned_; }
    // True when the message was the watch's own (a reply it waited for, a
    // change of a followed name's owner, NameAcquired or NameLost).
    bool Take(DBusMessage* message);
    std::vector<NameNews> TakeNews();

private:
    void AskOwner(const std::string& name);
    bool Queued(DBusMessage* message);
    bool Reply(DBusMessage* message);
    bool OwnerChanged(DBusMessage* message);
    bool Ownership(DBusMessage* message);
    bool Followed(const std::string& name) const;

    DBusConnection* connection_ = nullptr;
    bool owned_ = false;
    dbus_uint32_t requestSerial_ = 0;            // while the freedesktop name's queueing is unanswered
    std::map<dbus_uint32_t, std::string> asked_; // serial of a credentials call -> the name it asked about
    std::vector<NameNews> news_;
};
