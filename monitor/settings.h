// SPDX-License-Identifier: MIT
// The settings record, described once: its fields in stored order and a table
// of what each is to the dialog, its rules and the profile; the live record,
// the window's rectangle, and their load from and save to the profile.
#pragma once

#include <atomic>
#include <cstddef>

#include "platform/pm_types.h"

#include "orvane.h"

// The settings in the order of the profile entry "Config" (nine little-endian
// words). The live record holds whole 16-bit atomics, since the sampler thread
// reads it while the window thread writes; a snapshot, like the entry itself,
// holds plain words.
template <typename WORD = std::atomic<USHORT>> struct CONFIGRECORD {
    WORD updateInterval;
    WORD minimumSize;
    WORD beanCount;
    WORD saverEnabled;
    WORD blank8514;
    WORD blankVGA;
    WORD blankEGA;
    WORD blankMono;
    WORD saverDelay;
};
static_assert(sizeof(CONFIGRECORD<USHORT>) == 18, "the stored settings record is 18 bytes");
static_assert(sizeof(CONFIGRECORD<>) == 18, "the live record holds whole words");

// What "Ok" makes of a control's value, and loading of a stored one.
enum ConfigRule : BYTE {
    CHECK_STATE,    // a check box: its state, as the control gives it
    NUMBER,         // an entry field: clamped into [low, high]; a stored one is used as it is
    NONZERO_NUMBER, // as NUMBER, but a stored 0 reads as the default: the dialog never
                    // stores one, and an interval of 0 would keep the sampler busy
};

template <typename WORD> struct CONFIGFIELD {
    WORD CONFIGRECORD<WORD>::*field; // its name and place in the stored record
    USHORT control;                  // its control in the dialog
    bool memoryDisplay;              // a control of the full dialog only
    ConfigRule rule;
    USHORT low; // the range of a number
    USHORT high;
    USHORT initial; // with no stored record
};

// The fields in the dialog's tab order, which is the order it fills and reads
// its controls in. One table for the live record and for snapshots.
// clang-format off
template <typename WORD> constexpr CONFIGFIELD<WORD> CONFIG_FIELDS[] = {
    // field                              control            memory  rule            low  high   default
    {&CONFIGRECORD<WORD>::beanCount,      ID_BEANCOUNT,      true,   CHECK_STATE,    0,   0,     0},
    {&CONFIGRECORD<WORD>::minimumSize,    ID_MINIMUMSIZE,    true,   NUMBER,         128, 32768, 1024},
    {&CONFIGRECORD<WORD>::updateInterval, ID_UPDATEINTERVAL, true,   NONZERO_NUMBER, 1,   60,    1},
    {&CONFIGRECORD<WORD>::saverEnabled,   ID_SAVERENABLED,   false,  CHECK_STATE,    0,   0,     1},
    {&CONFIGRECORD<WORD>::saverDelay,     ID_SAVERDELAY,     false,  NUMBER,         15,  3600,  300},
    {&CONFIGRECORD<WORD>::blank8514,      ID_BLANK8514,      false,  CHECK_STATE,    0,   0,     1},
    {&CONFIGRECORD<WORD>::blankVGA,       ID_BLANKVGA,       false,  CHECK_STATE,    0,   0,     1},
    {&CONFIGRECORD<WORD>::blankEGA,       ID_BLANKEGA,       false,  CHECK_STATE,    0,   0,     1},
    {&CONFIGRECORD<WORD>::blankMono,      ID_BLANKMONO,      false,  CHECK_STATE,    0,   0,     1},
};
// clang-format on
constexpr size_t CONFIG_FIELD_COUNT = sizeof CONFIG_FIELDS<USHORT> / sizeof CONFIG_FIELDS<USHORT>[0];

constexpr bool EveryFieldOnce()
{
    for (size_t i = 0; i < CONFIG_FIELD_COUNT; ++i)
        for (size_t j = 0; j < i; ++j)
            if (CONFIG_FIELDS<USHORT>[i].field == CONFIG_FIELDS<USHORT>[j].field)
                return false;
    return CONFIG_FIELD_COUNT * sizeof(USHORT) == sizeof(CONFIGRECORD<USHORT>);
}
static_assert(EveryFieldOnce(), "each field of the record has one row");

// Whether the dialog has the field's control: the saver-only one has no memory
// display.
constexpr bool HasControl(const CONFIGFIELD<USHORT>& row, bool memoryGroup)
{
    return memoryGroup || !row.memoryDisplay;
}

constexpr CONFIGRECORD<USHORT> DefaultConfig()
{
    CONFIGRECORD<USHORT> record = {};
    for (const CONFIGFIELD<USHORT>& row : CONFIG_FIELDS<USHORT>)
        record.*row.field = row.initial;
    return record;
}
constexpr CONFIGRECORD<USHORT> DEFAULT_CONFIG = DefaultConfig();

extern CONFIGRECORD<> ConfigRecord;
extern RECTL windowRect;
extern USHORT settingsDialogId;

CONFIGRECORD<USHORT> SnapshotConfig();
// The record the profile holds, as the start-up takes it: the defaults when
// there is none of the right size, a stored 0 mended where its rule says, and
// the memory display's fields fixed on the saver-only platform.
CONFIGRECORD<USHORT> StoredConfig();
void StoreConfig(const CONFIGRECORD<USHORT>& values);
void LoadSettings();
void SaveSettings();
// Hands the saver the live record's saver fields.
void AdjustSaver();
