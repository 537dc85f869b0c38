// SPDX-License-Identifier: MIT
// The program's entry routine: the whole life of orvane on one page.
#pragma once

#include "platform/pm_types.h"

// The entry routine: -1 when the sampler thread cannot be created, else 0.
SHORT OrvaneMain();
