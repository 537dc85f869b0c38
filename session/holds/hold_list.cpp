// SPDX-License-Identifier: MIT
// The holds and their cookies; see hold_list.h.
#include "hold_list.h"

#include <algorithm>
#include <cctype>

namespace {

// The kernel keeps a process's name to 15 characters.
constexpr size_t PROCESS_NAME_MAX = 15;

bool SameName(const std::string& process, const std::string& name)
{
    const std::string_view a(process.data(), std::min(process.size(), PROCESS_NAME_MAX));
    const std::string_view b(name.data(), std::min(name.size(), PROCESS_NAME_MAX));
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool SameHold(const Hold& a, const Hold& b)
{
    return a.source == b.source && a.application == b.application && a.reason == b.reason && a.owner == b.owner;
}

} // namespace

std::vector<std::string> ProcessNames(const std::string& text)
{
    std::vector<std::string> names;
    std::string name;
    for (char c : text + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!name.empty())
                names.push_back(std::move(name));
            name.clear();
        } else {
            name += c;
        }
    }
    return names;
}

uint32_t HoldList::Add(std::string application, std::string reason, std::string owner, int64_t now, bool asking)
{
    auto inUse = [this](uint32_t cookie) {
        return std::any_of(bus_.begin(), bus_.end(), [cookie](const Hold& hold) { return hold.cookie == cookie; });
    };
    do
        ++lastCookie_;
    while (lastCookie_ == 0 || inUse(lastCookie_));
    if (asking && std::find(asking_.begin(), asking_.end(), owner) == asking_.end())
        asking_.push_back(owner);
    Hold hold{lastCookie_, "dbus", std::move(application), std::move(reason), std::move(owner)};
    hold.since = now;
    // A caller already known keeps its process.
    for (const Hold& other : bus_)
        if (other.owner == hold.owner && !other.process.empty())
            hold.process = other.process;
    bus_.push_back(std::move(hold));
    return lastCookie_;
}

void HoldList::SetProcess(const std::string& owner, const std::string& process)
{
    asking_.erase(std::remove(asking_.begin(), asking_.end(), owner), asking_.end());
    for (Hold& hold : bus_)
        if (hold.owner == owner)
            hold.process = process;
}

bool HoldList::Asked(const std::string& owner) const
{
    return std::find(asking_.begin(), asking_.end(), owner) != asking_.end() ||
        std::any_of(bus_.begin(), bus_.end(), [&](const Hold& h) { return h.owner == owner && !h.process.empty(); });
}

void HoldList::SetServerHolds(std::vector<Hold> holds, int64_t now)
{
    for (Hold& hold : holds) {
        const auto seen = std::find_if(server_.begin(), server_.end(),
                                       [&](const Hold& old) { return SameHold(old, hold); });
        hold.since = seen != server_.end() ? seen->since : now;
    }
    server_ = std::move(holds);
}

std::vector<Hold> HoldList::EndOlderThan(int seconds, int64_t now)
{
    std::vector<Hold> ended;
    if (seconds <= 0)
        return ended;
    const auto old = [&](const Hold& hold) { return now - hold.since > seconds; };
    std::copy_if(bus_.begin(), bus_.end(), std::back_inserter(ended), old);
    bus_.erase(std::remove_if(bus_.begin(), bus_.end(), old), bus_.end());
    return ended;
}

bool HoldList::Ignored(const Hold& hold) const
{
    return !hold.process.empty() && std::any_of(ignored_.begin(), ignored_.end(), [&](const std::string& name) {
        return SameName(hold.process, name);
    });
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
    asking_.erase(std::remove(asking_.begin(), asking_.end(), owner), asking_.end());
    const auto before = bus_.size();
    bus_.erase(std::remove_if(bus_.begin(), bus_.end(), [&owner](const Hold& hold) { return hold.owner == owner; }),
               bus_.end());
    return static_cast<int>(before - bus_.size());
}

bool HoldList::Held() const
{
    const auto holds = [this](const Hold& hold) {
        const bool asking = std::find(asking_.begin(), asking_.end(), hold.owner) != asking_.end();
        return hold.source != DPMS_OFF_SOURCE && !(hold.cookie && asking) && !Ignored(hold);
    };
    return std::any_of(bus_.begin(), bus_.end(), holds) || std::any_of(server_.begin(), server_.end(), holds);
}

std::vector<Hold> HoldList::All() const
{
    std::vector<Hold> all = bus_;
    all.insert(all.end(), server_.begin(), server_.end());
    for (Hold& hold : all)
        hold.ignored = Ignored(hold);
    return all;
}
