// SPDX-License-Identifier: MIT
// When the monitors go off; see power_schedule.h.
#include "power_schedule.h"

#include <algorithm>
#include <climits>

#include "platform/system_settings.h"

PowerSchedule::PowerSchedule(DisplayPower& power, int powerOffSeconds)
    : power_(power), delay_(std::max(powerOffSeconds, 0))
{
}

void PowerSchedule::Dark(bool dark, Clock::time_point now)
{
    due_.reset();
    darkSince_.reset();
    if (dark)
        darkSince_ = now;
    if (dark && delay_.count() > 0)
        due_ = now + delay_;
    if (!dark && off_) {
        off_ = false;
        power_.SetPower(true);
    }
}

void PowerSchedule::SetDelay(int powerOffSeconds)
{
    delay_ = std::chrono::seconds(std::max(powerOffSeconds, 0));
    due_.reset();
    if (darkSince_ && delay_.count() > 0)
        due_ = *darkSince_ + delay_;
}

int PowerSchedule::WaitMs(Clock::time_point now) const
{
    if (!due_)
        return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*due_ - now).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

void PowerSchedule::Due(Clock::time_point now)
{
    if (!due_ || now < *due_)
        return;
    due_.reset();
    darkSince_.reset(); // switched off, or never to be: a new delay changes nothing
    if (power_.CanPowerOff()) {
        off_ = true;
        power_.SetPower(false);
    }
}

int PowerOffSeconds() { return SystemSettingInt("PowerOff", 600); }
