// SPDX-License-Identifier: MIT
// The holds and their cookies; see hold_list.h.
#include "hold_list.h"

#include <algorithm>

uint32_t HoldList::Add(std::string application, std::string reason, std::string owner)
{
    auto inUse = [this](uint32_t cookie) {
        return std::any_of(bus_.begin(), bus_.end(), [cookie](const Hold& hold) { return hold.cookie == cookie; });
    };
    // Counting on from the last cookie keeps a returned one from coming back soon. After
    // 4294967295 the counter wraps to 0, which is skipped, and a long-lived hold that still has 1
    // makes the next cookie 2.
    do
        ++lastCookie_;
    while (lastCookie_ == 0 || inUse(lastCookie_));
    bus_.push_back(Hold{lastCookie_, "dbus", std::move(application), std::move(reason), std::move(owner)});
    return lastCookie_;
}

bool HoldList::Remove(uint32_t cookie)
{
    const auto gone = std::remove_if(bus_.begin(), bus_.end(), [cookie](const Hold& hold) { return hold.cookie == cookie; });
    // Read before the erase, which invalidates the iterator. For an unknown cookie the range is
    // empty and the erase changes nothing.
    const bool found = gone != bus_.end();
    bus_.erase(gone, bus_.end());
    return found;
}

int HoldList::RemoveOwner(const std::string& owner)
{
    const auto before = bus_.size();
    bus_.erase(std::remove_if(bus_.begin(), bus_.end(), [&owner](const Hold& hold) { return hold.owner == owner; }),
               bus_.end());
    return static_cast<int>(before - bus_.size());
}

bool HoldList::Held() const
{
    // A hold from the bus counts whatever its source; the exception for DPMS applies to the
    // server's holds alone.
    return !bus_.empty() ||
           std::any_of(server_.begin(), server_.end(), [](const Hold& hold) { return hold.source != DPMS_OFF_SOURCE; });
}

std::vector<Hold> HoldList::All() const
{
    // A copy, bus holds first, so the caller may keep it while the list changes.
    std::vector<Hold> all = bus_;
    all.insert(all.end(), server_.begin(), server_.end());
    return all;
}
