// SPDX-License-Identifier: MIT
// The warning before the blank on the library's loop; see screen_warning.h.
#include "screen_warning.h"

#include <chrono>
#include <cstdio>

#include "platform/saver_loop.h"
#include "platform/system_settings.h"
#include "session/screen_dark.h"

namespace {

int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int MsIntoWallSecond()
{
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000);
}

} // namespace

ScreenWarning::ScreenWarning(SaverControl& saver, const std::string& display)
    : saver_(saver), display_(display), command_(SystemSettingString("WarnCommand", "")),
      dim_(WithWaylandDim(MakeXWarningDim(saverloop::Connection()))),
      rule_(*dim_, *this, SystemSettingInt("WarnSeconds", 0))
{
    timer_ = saverloop::AddTimer([this] { Look(held_); });
    // Input on the X server reaches the hook in a batch of the shared
    // connection's events; looked at right after it, the warning goes in the
    // same turn of the loop, not at the next look.
    client_ = saverloop::AddXClient({nullptr,
                                     [this] {
                                         if (rule_.Running())
                                             Look(held_);
                                     },
                                     nullptr});
    if (!command_.empty()) {
        const std::string why = WhyCannotRun(command_);
        if (!why.empty())
            std::fprintf(stderr, "tessmir: [System] WarnCommand '%s' cannot be run: %s; the warning only dims\n",
                         command_.c_str(), why.c_str());
    }
}

ScreenWarning::~ScreenWarning()
{
    rule_.End();
    saverloop::RemoveTimer(timer_);
    if (client_)
        saverloop::RemoveXClient(client_);
}

void ScreenWarning::Look(bool held)
{
    held_ = held;
    const WarningView view{saver_.State(), held, ScreenCoverShown(), SteadyMs(), MsIntoWallSecond()};
    saverloop::SetTimer(timer_, rule_.Look(view));
}

void ScreenWarning::Abandon()
{
    dim_->Abandon();
    rule_.End();
    client_ = 0; // the loop's parties go with it
}

void ScreenWarning::Start()
{
    if (!command_.empty())
        process_.Start(command_, display_, nullptr);
}

void ScreenWarning::Stop() { process_.EndSession(); }
