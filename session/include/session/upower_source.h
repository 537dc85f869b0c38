// SPDX-License-Identifier: MIT
// Whether the machine runs on battery, as UPower's OnBattery on the system
// bus says, followed as it changes (PropertiesChanged) and asked again when
// UPower comes back. On libdbus-1, with a private connection, made only from
// the library's loop, which watches Fd(): nothing here waits for an answer.
// No system bus, or no UPower on it: OnBattery() says nothing, and nothing
// is printed. A bus that goes closes it; Open() tries again.
#pragma once

#include <dbus/dbus.h>

#include <optional>
#include <string>

class UPowerSource {
public:
    UPowerSource() = default;
    ~UPowerSource() { Close(); }
    UPowerSource(const UPowerSource&) = delete;
    UPowerSource& operator=(const UPowerSource&) = delete;

    // True once connected to the bus (UPower's answer comes later).
    bool Open();
    // -1 while closed.
    int Fd() const;
    // Reads what came in; true when OnBattery() may have changed.
    bool Receive();
    // nullopt while UPower has not said, or is not there.
    std::optional<bool> OnBattery() const { return onBattery_; }

private:
    void Close();
    void AskOnBattery();
    bool Handle(DBusMessage* message);
    void OwnerChanged(DBusMessage* message);
    void PropertiesChanged(DBusMessage* message);
    bool Send(DBusMessage* message, dbus_uint32_t* serial);

    DBusConnection* connection_ = nullptr;
    dbus_uint32_t hello_ = 0; // the serials of the calls that wait for answers
    dbus_uint32_t ask_ = 0;
    std::string owner_; // UPower's unique name, from its answer
    std::optional<bool> onBattery_;
};
