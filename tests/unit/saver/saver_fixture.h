// SPDX-License-Identifier: MIT
// The fixture of the saver library's unit tests: a private data area with the
// stated initial values, the recording saver host (640 x 480 screen, desktop
// in the foreground, version 10) and the journaling port bus in place of the
// real ones.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

#include "fake_saver_host.h"
#include "port_range_journal.h"
#include "shared_data.h"

class SaverTest : public ::testing::Test {
protected:
    SaverTest()
    {
        InitialiseSaverData(*area_);
        UseSaverData(area_.get());
    }
    ~SaverTest() override { UseSaverData(nullptr); }

    TessmirShared& Data() { return *area_; }
    FakeSaverHost& Host() { return fake_.host; }
    PortRangeJournal& Ports() { return ports_.bus; }

private:
    std::unique_ptr<TessmirShared> area_ = std::make_unique<TessmirShared>();
    FakeSaverHost::Scope fake_;
    PortRangeJournal::Scope ports_;
};

// A queue message as the hook sees it.
inline QMSG Message(USHORT msg, MPARAM mp1 = 0)
{
    QMSG qmsg{};
    qmsg.hwnd = 0x1234;
    qmsg.msg = msg;
    qmsg.mp1 = mp1;
    return qmsg;
}

inline QMSG PointerAt(int16_t x, int16_t y)
{
    return Message(WM_MOUSEMOVE, MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)));
}
