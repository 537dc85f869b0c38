// SPDX-License-Identifier: MIT
// Whether the machine runs on battery, as UPower's OnBattery on the system
// bus says, followed as it changes (PropertiesChanged) and asked again when
// UPower comes back. On libdbus-1, with a private connection run by the
// library's loop (bus_connection.h): nothing here waits for an answer.
// No system bus, or no UPower on it: OnBattery() says nothing, and nothing
// is printed. A bus that goes closes it; Open() tries again.
#pragma once

#include <dbus/dbus.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class UPowerSource {
public:
    // `changed` runs on the loop when OnBattery() may have changed, and when
    // the bus went.
    explicit UPowerSource(std::function<void()> changed) : changed_(std::move(changed)) {}
    ~UPowerSource() { Close(); }
    UPowerSource(const UPowerSource&) = delete;
    UPowerSource& operator=(const UPowerSource&) = delete;

    // True once connected to the bus (UPower's answer comes later).
    bool Open();
    bool Connected() const { return connection_ != nullptr; }
    // nullopt while UPower has not said, or is not there.
    std::optional<bool> OnBattery() const { return onBattery_; }

private:
    static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* source);
    static void Dispatched(void* source);

    void Close();
    void AskOnBattery();
    void Answered(DBusMessage* reply);
    void OwnerChanged(DBusMessage* message);
    void PropertiesChanged(DBusMessage* message);

    const std::function<void()> changed_;
    DBusConnection* connection_ = nullptr;
    unsigned asked_ = 0; // the number of the last OnBattery asked; only its answer counts
    bool closeSoon_ = false;
    std::string owner_; // UPower's unique name, from its answer
    std::optional<bool> onBattery_;
    std::optional<bool> told_; // as `changed` last saw it
};
