// SPDX-License-Identifier: MIT
// A fixture for the program's unit tests: a fresh recording platform and all of
// the program's module state back at its start-up values.
#pragma once

#include <cstring>

#include <gtest/gtest.h>

#include "national_format.h"
#include "orvane.h"
#include "program_state.h"
#include "recording_platform.h"
#include "sampler.h"
#include "settings.h"
#include "settings_dialog.h"

// Gives each test a known start: GoogleTest builds a new fixture object per test, but the program
// keeps its state in globals that outlive it, so the constructor resets them. Tests then set up
// input through platform or StoreEntry, call the program's code and compare what platform
// recorded. A new global in the program needs a line in the constructor, or its value leaks from
// one test into the next.
class ProgramTest : public ::testing::Test {
protected:
    RecordingPlatform platform;

    ProgramTest()
    {
        anchorBlock = 0;
        messageQueue = 0;
        // The windows already have the recording platform's handles, so a test can call a paint or
        // dialog routine without running OrvaneMain first.
        frameWindow = RecordingPlatform::frame;
        clientWindow = RecordingPlatform::client;
        saverInstalled = 0;
        samplerThreadId = 0;
        osMajorVersion = 10;
        StoreConfig({});
        windowRect = {};
        settingsDialogId = 0;
        std::memset(dateTimeFormat, 0, sizeof dateTimeFormat);
        freeBytes = 0;
        countCapped = 0;
        cachedFontRes = 0;
    }

    // Stores a raw profile entry of the application "Orvane".
    void StoreEntry(const char* key, const void* data, size_t size)
    {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        // Copies the bytes and replaces an earlier entry of that key, so the caller's record may
        // be a local.
        platform.profileData[std::string("Orvane/") + key].assign(bytes, bytes + size);
    }

    // A key never stored gives an empty vector, and the lookup adds that empty entry to the map.
    std::vector<BYTE> Entry(const char* key) { return platform.profileData[std::string("Orvane/") + key]; }
};

inline bool operator==(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

// Lets a failed EXPECT_EQ print the fields instead of raw bytes.
inline std::ostream& operator<<(std::ostream& out, const RECTL& r)
{
    return out << "(" << r.xLeft << "," << r.yBottom << "," << r.xRight << "," << r.yTop << ")";
}

inline bool operator==(const CONFIGRECORD<USHORT>& a, const CONFIGRECORD<USHORT>& b)
{
    // Compares raw bytes, so a field added to the record is covered without a change here, though
    // not in the printer below.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline std::ostream& operator<<(std::ostream& out, const CONFIGRECORD<USHORT>& c)
{
    return out << "{interval " << c.updateInterval << ", min " << c.minimumSize << ", bean " << c.beanCount
               << ", enabled " << c.saverEnabled << ", 8514 " << c.blank8514 << ", vga " << c.blankVGA << ", ega "
               << c.blankEGA << ", mono " << c.blankMono << ", delay " << c.saverDelay << "}";
}
