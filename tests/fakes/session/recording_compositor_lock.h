// SPDX-License-Identifier: MIT
// A compositor's hold on all input, recorded: each ask, and who holds it. A
// probe or a hold finds it `holder`'s; a hold that finds it free keeps it.
#pragma once

#include <string>
#include <vector>

#include "session/compositor_lock.h"

class RecordingCompositorLock final : public CompositorLock {
public:
    explicit RecordingCompositorLock(std::vector<std::string>& journal) : journal_(journal) {}
    InputHolder holder = InputHolder::Free; // besides orvane's own hold

    InputHolder Probe() override
    {
        journal_.push_back("probe: " + Name(holder));
        return holder;
    }
    InputHolder Hold(bool hold) override
    {
        journal_.push_back(hold ? "hold input: " + Name(holder) : "give input back");
        return hold ? holder : InputHolder::Free;
    }
    void Cover(bool held) override { journal_.push_back(held ? "wayland cover held" : "wayland cover free"); }

private:
    static std::string Name(InputHolder holder)
    {
        switch (holder) {
        case InputHolder::Other: return "the locker's";
        case InputHolder::Free: return "free";
        case InputHolder::Unknown: return "unknown";
        }
        return "";
    }

    std::vector<std::string>& journal_;
};
