// The program-wide state shared between orvane's modules, and the routines each
// module offers the others. Each variable is defined in the module named beside
// it; values read by the sampler thread are atomics of their stated width.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "platform/pm_types.h"

// ---- lifecycle.cpp ----------------------------------------------------------
extern HAB anchorBlock;
extern HMQ messageQueue;
extern HWND frameWindow;
extern HWND clientWindow;
extern USHORT saverInstalled;
extern TID samplerThreadId;
extern uint8_t osMajorVersion; // 20 or more: the saver-only platform
extern const char appName[];   // window class, profile application and caption

// The entry routine: -1 when the sampler thread cannot be created, else 0.
SHORT OrvaneMain();

// ---- settings.cpp -------------------------------------------------------------
// The settings in field order, as a plain snapshot.
struct ConfigValues {
    USHORT updateInterval;
    USHORT minimumSize;
    USHORT beanCount;
    USHORT saverEnabled;
    USHORT blank8514;
    USHORT blankVGA;
    USHORT blankEGA;
    USHORT blankMono;
    USHORT saverDelay;
};
constexpr ConfigValues defaultConfig = {1, 1024, 0, 1, 1, 1, 1, 1, 300};

// The live settings; the sampler thread reads three fields while the window
// thread may write them, so each is a whole 16-bit atomic.
struct CONFIGRECORD {
    std::atomic<USHORT> updateInterval;
    std::atomic<USHORT> minimumSize;
    std::atomic<USHORT> beanCount;
    std::atomic<USHORT> saverEnabled;
    std::atomic<USHORT> blank8514;
    std::atomic<USHORT> blankVGA;
    std::atomic<USHORT> blankEGA;
    std::atomic<USHORT> blankMono;
    std::atomic<USHORT> saverDelay;
};
static_assert(sizeof(CONFIGRECORD) == 18, "the stored settings record is 18 bytes");

extern CONFIGRECORD ConfigRecord;
extern RECTL windowRect;
extern USHORT settingsDialogId;

ConfigValues SnapshotConfig();
void StoreConfig(const ConfigValues& values);
void LoadSettings();
void SaveSettings();

// ---- national_format.cpp --------------------------------------------------------
extern char dateTimeFormat[64];
void BuildDateTimeFormat();
size_t FormatNow(char* buffer, size_t capacity);
size_t FormatLocalTime(char* buffer, size_t capacity, const struct tm& local);

// ---- sampler.cpp --------------------------------------------------------------------
// Widened to 64 bits: a 32-bit figure wraps on machines with more than 4 GiB free.
extern std::atomic<uint64_t> freeBytes;
extern std::atomic<USHORT> countCapped;
void MemorySamplerThread();
void SampleFreeMemory(); // one cycle: measure, publish, sleep
void CountFreeMemory();

// ---- paint.cpp ------------------------------------------------------------------------
void PaintDisplay(HWND hwnd);
LONG ClockBandOffset(LONG height);
void FormatMemoryText(char* buffer, size_t capacity, uint64_t bytes, USHORT beanCount, USHORT capped);

// ---- window_proc.cpp, track_move.cpp ------------------------------------------------------
MRESULT MainWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void TrackMove(HWND hwnd);

// ---- settings_dialog.cpp, settings_rules.cpp -------------------------------------------------
MRESULT SettingsDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
extern LONG cachedFontRes;
// The record after "Ok": stored is the record before, read the controls' values.
// memoryGroup is false for the saver-only dialog, whose memory fields stay.
ConfigValues ApplyDialogValues(const ConfigValues& stored, const ConfigValues& read, bool memoryGroup);
