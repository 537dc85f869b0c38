// SPDX-License-Identifier: MIT
// The free-memory sampler, its thread and the figures it publishes; values read
// by the window thread are atomics of their stated width.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/pm_types.h"

// Widened to 64 bits: a 32-bit figure wraps on machines with more than 4 GiB free.
extern std::atomic<uint64_t> freeBytes;
extern std::atomic<USHORT> countCapped;
void MemorySamplerThread();
void SampleFreeMemory(); // one cycle: measure, publish, sleep
void CountFreeMemory();
