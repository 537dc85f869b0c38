// SPDX-License-Identifier: MIT
// The warning before the blank on the library's loop; see screen_warning.h.
#include "session/screen_warning.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/saver_loop.h"
#include "platform/system_settings.h"
#include "session/locker_process.h"
#include "session/screen_dark.h"
#include "session/warning_dim.h"
#include "warning_rule.h"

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

class LoopWarning final : public ScreenWarning, public WarningCommand {
public:
    LoopWarning(SaverControl& saver, const std::string& display, std::unique_ptr<WarningDim> dim);
    ~LoopWarning() override;
    LoopWarning(const LoopWarning&) = delete;
    LoopWarning& operator=(const LoopWarning&) = delete;

    void Look(bool held) override;
    bool Running() const override { return rule_.Running(); }
    int Seconds() const override { return rule_.Seconds(); }
    void Abandon() override;

    void Start() override;
    void Stop() override;

private:
    SaverControl& saver_;
    const std::string display_;
    const std::string command_;
    std::unique_ptr<WarningDim> dim_;
    WarningRule rule_;
    LockerProcess process_;
    WarningView View() const;
    void Wake(const WarningWake& wake);

    int timer_ = 0;
    bool held_ = false;
    bool told_ = false; // the library tells the countdown's moves
};

LoopWarning::LoopWarning(SaverControl& saver, const std::string& display, std::unique_ptr<WarningDim> dim)
    : saver_(saver), display_(display), command_(SystemSettingString("WarnCommand", "")), dim_(std::move(dim)),
      rule_(*dim_, *this, SystemSettingInt("WarnSeconds", 0))
{
    timer_ = saverloop::AddTimer([this] { Look(held_); });
    if (!command_.empty()) {
        const std::string why = WhyCannotRun(command_);
        if (!why.empty())
            std::fprintf(stderr, "tessmir: [System] WarnCommand '%s' cannot be run: %s; the warning only dims\n",
                         command_.c_str(), why.c_str());
    }
}

LoopWarning::~LoopWarning()
{
    rule_.End();
    Wake({});
    saverloop::RemoveTimer(timer_);
}

void LoopWarning::Look(bool held)
{
    held_ = held;
    WarningWake wake = rule_.Look(View());
    if (wake.told && !told_) {
        saver_.TellMoves(told_ = true);
        // A move between that look and the ask would be told to nobody.
        wake = rule_.Look(View());
    }
    Wake(wake);
}

WarningView LoopWarning::View() const
{
    return {saver_.State(), held_, ScreenCoverShown(), SteadyMs(), MsIntoWallSecond()};
}

// The library's tells are asked for only while the rule waits on them, so
// an idle desktop's steps wake nobody.
void LoopWarning::Wake(const WarningWake& wake)
{
    saverloop::SetTimer(timer_, wake.ms);
    if (wake.told != told_)
        saver_.TellMoves(told_ = wake.told);
}

void LoopWarning::Abandon()
{
    dim_->Abandon();
    rule_.End();
}

void LoopWarning::Start()
{
    if (!command_.empty())
        process_.Start(command_, display_, nullptr);
}

void LoopWarning::Stop() { process_.EndSession(); }

} // namespace

std::unique_ptr<ScreenWarning> MakeScreenWarning(SaverControl& saver, const std::string& display,
                                                 std::unique_ptr<WarningDim> dim)
{
    return std::make_unique<LoopWarning>(saver, display, std::move(dim));
}
