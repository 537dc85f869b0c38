// SPDX-License-Identifier: MIT
// Key-up routing: which key-ups a window gets, one scenario a row.
#include <vector>

#include <gtest/gtest.h>

#include "held_keys.h"

namespace {

// Plays scripted key events into HeldKeys and checks which ones Admit lets through. A key-down is
// admitted and remembered; a key-up is admitted only while its key-down is remembered, and uses
// that memory up. Forget stands for the start of a modal loop and drops the presses remembered so
// far. The answers depend on earlier events, so the order of steps within a row matters.
constexpr HWND mainWindow = 0x80000001u;
constexpr HWND dialog = 0x80000005u;

enum Step { Down, Up, ModalLoopBegins };

struct Event {
    Step step;
    HWND hwnd;
    BYTE scanCode;
    bool admitted; // what Admit must say (ignored for ModalLoopBegins)
};

struct Scenario {
    const char* name;
    std::vector<Event> events;
};

QMSG Char(HWND hwnd, BYTE scanCode, bool up)
{
    // The low half holds the flags, bits 16 to 23 a repeat count of 1, and the top byte the scan
    // code. The scan code is widened before the shift, because a BYTE would be promoted to int and
    // values from 0x80 would run into its sign bit.
    const MPARAM mp1 = (KC_SCANCODE | KC_CHAR | (up ? KC_KEYUP : 0)) | (1u << 16) | (MPARAM{scanCode} << 24);
    return QMSG{hwnd, WM_CHAR, mp1, 0x20, 0, {0, 0}};
}

const Scenario scenarios[] = {
    {"a press and release in one window", {{Down, mainWindow, 0x39, true}, {Up, mainWindow, 0x39, true}}},
    {"a release nobody saw go down", {{Up, mainWindow, 0x1C, false}}},
    {"the release of the key that opened a dialog",
     {{Down, mainWindow, 0x44, true}, {ModalLoopBegins, 0, 0, true}, {Up, mainWindow, 0x44, false}}},
    {"the release of the Enter that closed the dialog",
     {{Down, dialog, 0x1C, true}, {ModalLoopBegins, 0, 0, true}, {Up, mainWindow, 0x1C, false}}},
    {"a key released twice", {{Down, mainWindow, 0x1E, true}, {Up, mainWindow, 0x1E, true}, {Up, mainWindow, 0x1E, false}}},
    {"two keys held at once",
     {{Down, mainWindow, 0x38, true},
      {Down, mainWindow, 0x41, true},
      {Up, mainWindow, 0x41, true},
      {Up, mainWindow, 0x38, true}}},
    {"keys pressed after a modal loop are the window's again",
     {{ModalLoopBegins, 0, 0, true}, {Down, mainWindow, 0x39, true}, {Up, mainWindow, 0x39, true}}},
};

TEST(HeldKeysTest, KeyUpsReachOnlyTheWindowThatTookTheKeyDown)
{
    for (const Scenario& scenario : scenarios) {
        // A fresh object for each row, so that a key left held in one scenario cannot admit a
        // release in the next.
        HeldKeys keys;
        for (size_t i = 0; i < scenario.events.size(); ++i) {
            const Event& event = scenario.events[i];
            if (event.step == ModalLoopBegins)
                keys.Forget();
            else
                EXPECT_EQ(keys.Admit(Char(event.hwnd, event.scanCode, event.step == Up)), event.admitted)
                    << scenario.name << ", step " << i;
        }
    }
}

TEST(HeldKeysTest, OtherMessagesAndCharactersWithoutScanCodeAlwaysPass)
{
    HeldKeys keys;
    EXPECT_TRUE(keys.Admit(QMSG{mainWindow, WM_BUTTON1UP, 0, 0, 0, {0, 0}}));
    // This key-up has no KC_SCANCODE flag, so there is no key to match it with, and it passes
    // although nothing is held.
    EXPECT_TRUE(keys.Admit(QMSG{mainWindow, WM_CHAR, KC_CHAR | KC_KEYUP, 0x20, 0, {0, 0}}));
}

}
