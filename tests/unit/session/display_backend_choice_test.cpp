// SPDX-License-Identifier: MIT
// The display back end is the one whose input the hook was given, and only
// the compositor's lock is taken around a compositor's hold on all input.
#include <gtest/gtest.h>

#include "session/display_backend.h"

TEST(DisplayBackendChoice, TheHooksInputNamesTheBackEnd)
{
    struct Case {
        const char* input;
        const DisplayBackend* backend;
    };
    const Case cases[] = {
        {"x11", &XBackend()},
        {"wayland, ext_idle_notify_v1", &WaylandBackend()},
        {"wayland, org_kde_kwin_idle", &WaylandBackend()},
        {"", &XBackend()}, // no hook's input told: the X server is always there
        {"stood down: no compositor", &XBackend()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(&ChooseDisplayBackend(c.input), c.backend) << c.input;
}

TEST(DisplayBackendChoice, OnlyTheCompositorsLockHasAHoldOnAllInput)
{
    EXPECT_EQ(XBackend().CompositorHold(), nullptr);
    // Made without connecting: the compositor is asked only under a lock.
    EXPECT_NE(WaylandBackend().CompositorHold(), nullptr);
}
