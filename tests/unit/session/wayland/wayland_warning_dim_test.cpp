// SPDX-License-Identifier: MIT
// The warning's dim in a session whose saver has no layer shell (an X
// session, or a Wayland one whose compositor offers none): every step, hide
// and abandon is the X dim's, against a recording one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recording_warning.h"
#include "wayland_warning_dim.h"

using ::testing::ElementsAre;

TEST(WaylandWarningDim, WithoutTheCompositorsLayerShellTheXDimServes)
{
    WarningJournal journal;
    std::unique_ptr<WarningDim> dim = WaylandWarningDim(std::make_unique<RecordingWarningDim>(journal));
    dim->Show(1);
    dim->Show(8);
    dim->Hide();
    dim->Hide();
    dim->Show(DIM_STEPS - 1);
    dim->Abandon();
    EXPECT_THAT(journal.Take(), ElementsAre("dim 1", "dim 8", "undim", "undim", "dim 15", "abandon"));
}
