// SPDX-License-Identifier: MIT
// The library's single data area, shared by every process that loads it. All
// cross-thread and cross-process values are lock-free atomics of their stated
// width, loaded and stored whole. SaverData() is the area in use: the per-user
// shared area once the library's load routine has attached it, else a private
// one of this process.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

struct TessmirShared {
    // Identification, checked before a mapped area is trusted.
    uint32_t magic;
    uint32_t layoutSize;

    // Countdown and settings.
    std::atomic<int16_t> countdown;
    std::atomic<int16_t> countdownReload;
    std::atomic<uint16_t> saverEnabled;
    std::atomic<uint16_t> blank8514;
    std::atomic<uint16_t> blankVGA;
    std::atomic<uint16_t> blankEGA;
    std::atomic<uint16_t> blankMono;
    std::atomic<uint16_t> screenBlanked;
    std::atomic<uint16_t> cornerHold;
    std::atomic<int16_t> lastPointerX;
    std::atomic<int16_t> lastPointerY;
    std::atomic<int16_t> screenCx;
    std::atomic<int16_t> screenCy;
    std::atomic<uint16_t> hookInstalled;
    std::atomic<uint16_t> saverModule;
    std::atomic<uint16_t> osMajorVersion;
    char moduleName[16];

    // Held around the test and change of screenBlanked together with the
    // adapter sequence that follows, so a blank and a restore never overlap,
    // in any thread of any process. Process-shared and robust: a process that
    // dies holding it does not stop the others.
    pthread_mutex_t dispatchLock;

    // Adapter routines' guard flags and saved registers.
    std::atomic<uint16_t> dac8514Saved;
    std::atomic<uint16_t> dacVgaSaved;
    std::atomic<uint16_t> monoBlanked;
    std::atomic<uint8_t> monoRows;
    uint8_t dac8514Copy[768];
    uint8_t dacVgaCopy[768];
};

static_assert(std::atomic<int16_t>::is_always_lock_free && std::atomic<uint16_t>::is_always_lock_free &&
              std::atomic<uint8_t>::is_always_lock_free);

// "TSMR": the mark of an area laid out as above.
constexpr uint32_t TESSMIR_MAGIC = 0x524D5354;

// The area every routine of the library works on.
TessmirShared& SaverData();
// Sets the stated initial values (countdown -1, reload 32767, module name), the
// identification and the dispatch lock; everything else becomes 0.
void InitialiseSaverData(TessmirShared& data);
// Points SaverData() at another area (tests use a private one).
void UseSaverData(TessmirShared* data);
// True when the area carries this layout's identification.
bool SaverDataTrusted(const TessmirShared& data);
// Points SaverData() at the per-user shared area, creating it on first use;
// keeps the private area of this process when the shared one cannot be had or
// is not to be trusted. Called once, when the library is loaded.
void AttachSharedSaverData();
