// SPDX-License-Identifier: MIT
// A recording Wayland compositor for the activity feed's tests: what the
// feed asks lands in an ordered journal, and the news it receives is
// whatever the test queues; `offers` empty stands for a compositor with
// neither idle protocol, `reachable` false for a display nobody serves.
#pragma once

#include <string>
#include <vector>

#include "session/idle_compositor.h"

struct CompositorJournal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
};

class RecordingIdleCompositor final : public IdleCompositor {
public:
    explicit RecordingIdleCompositor(CompositorJournal& journal) : journal_(journal) {}

    bool reachable = true;
    std::string offers = "org_kde_kwin_idle";
    std::vector<IdleNews> queued;

    bool Connect(int idleMs, std::string* why) override
    {
        journal_.Add("Connect(" + std::to_string(idleMs) + " ms)");
        if (!reachable)
            *why = "the Wayland display wayland-9 cannot be reached";
        else if (offers.empty())
            *why = "the compositor offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle";
        connected_ = reachable && !offers.empty();
        return connected_;
    }
    std::string Protocol() const override { return connected_ ? offers : ""; }
    int Fd() const override { return connected_ ? 7 : -1; }
    std::vector<IdleNews> Receive() override
    {
        std::vector<IdleNews> news;
        news.swap(queued);
        for (IdleNews n : news)
            journal_.Add(n == IdleNews::Idled ? "idled" : n == IdleNews::Resumed ? "resumed" : "lost");
        return news;
    }
    void Disconnect() override
    {
        journal_.Add("Disconnect");
        connected_ = false;
    }

private:
    CompositorJournal& journal_;
    bool connected_ = false;
};
