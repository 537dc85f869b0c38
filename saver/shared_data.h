// The library's single data area, shared by every process that loads it. All
// cross-thread and cross-process values are lock-free atomics of their stated
// width, loaded and stored whole. SaverData() is the area in use.
#pragma once

#include <atomic>
#include <cstdint>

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

// The area every routine of the library works on.
TessmirShared& SaverData();
// Sets the stated initial values (countdown -1, reload 32767, module name).
void InitialiseSaverData(TessmirShared& data);
// Points SaverData() at another area (tests use a private one).
void UseSaverData(TessmirShared* data);
