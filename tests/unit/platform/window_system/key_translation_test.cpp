// SPDX-License-Identifier: MIT
// FLTK key events as WM_CHAR parameters: flags, character and virtual key of
// each kind of key, and key-ups that repeat their press.
#include <gtest/gtest.h>

#include <FL/Enumerations.H>

#include "key_translation.h"

namespace {

// Feeds key events to a KeyTranslator and checks the two packed parameters it returns: mp1 holds
// flags, repeat count and scan code, mp2 the character in its low half and the virtual key in its
// high half. A translator remembers the character of a pressed key until its release. The press
// table therefore takes a new translator for each row, while the release tests send the press and
// the release through the same one.
struct KeyCase {
    const char* name;
    int key;
    // UTF-8 bytes, from which the character is decoded: E2 82 AC gives 0x2000 + 0x80 + 0x2C =
    // 0x20AC.
    const char* text;
    int state;
    USHORT flags; // besides KC_SCANCODE, which every key carries
    USHORT character;
    USHORT virtualKey;
};

// The character comes from the text and not from the key, which is how the key 'a' gives 'A' with
// Shift. Delete has text but counts as a virtual key only. A character above 0xFFFF is dropped,
// since cutting 0x1F600 to 16 bits would give the unrelated 0xF600. Keys without a usable
// character or virtual key still produce a message with their scan code.
const KeyCase pressCases[] = {
    // name              FLTK key       text          state     flags                                 char    virtual key
    {"letter",           'a',           "a",          0,        KC_CHAR,                              'a',    0},
    {"shifted letter",   'a',           "A",          FL_SHIFT, KC_CHAR | KC_SHIFT,                   'A',    0},
    {"Alt+letter",       't',           "t",          FL_ALT,   KC_CHAR | KC_ALT,                     't',    0},
    {"Ctrl+letter",      'c',           "\x03",       FL_CTRL,  KC_CHAR | KC_CTRL,                    0x03,   0},
    {"digit on keypad",  FL_KP + '5',   "5",          0,        KC_CHAR,                              '5',    0},
    {"space",            ' ',           " ",          0,        KC_CHAR | KC_VIRTUALKEY,              0x20,   VK_SPACE},
    {"Enter",            FL_Enter,      "\r",         0,        KC_CHAR | KC_VIRTUALKEY,              0x0D,   VK_NEWLINE},
    {"keypad Enter",     FL_KP_Enter,   "\r",         0,        KC_CHAR | KC_VIRTUALKEY,              0x0D,   VK_ENTER},
    {"Esc",              FL_Escape,     "\x1b",       0,        KC_CHAR | KC_VIRTUALKEY,              0x1B,   VK_ESC},
    {"Backspace",        FL_BackSpace,  "\b",         0,        KC_CHAR | KC_VIRTUALKEY,              0x08,   VK_BACKSPACE},
    {"Tab",              FL_Tab,        "\t",         0,        KC_CHAR | KC_VIRTUALKEY,              0x09,   VK_TAB},
    {"F1",               FL_F + 1,      "",           0,        KC_VIRTUALKEY,                        0,      VK_F1},
    {"F10",              FL_F + 10,     "",           0,        KC_VIRTUALKEY,                        0,      VK_F10},
    {"Alt+F7",           FL_F + 7,      "",           FL_ALT,   KC_VIRTUALKEY | KC_ALT,               0,      VK_F7},
    {"F12",              FL_F + 12,     "",           0,        KC_VIRTUALKEY,                        0,      VK_F12},
    {"Left",             FL_Left,       "",           0,        KC_VIRTUALKEY,                        0,      VK_LEFT},
    {"Up",               FL_Up,         "",           0,        KC_VIRTUALKEY,                        0,      VK_UP},
    {"Right",            FL_Right,      "",           0,        KC_VIRTUALKEY,                        0,      VK_RIGHT},
    {"Down",             FL_Down,       "",           0,        KC_VIRTUALKEY,                        0,      VK_DOWN},
    {"Home",             FL_Home,       "",           0,        KC_VIRTUALKEY,                        0,      VK_HOME},
    {"Page Down",        FL_Page_Down,  "",           0,        KC_VIRTUALKEY,                        0,      VK_PAGEDOWN},
    {"Delete",           FL_Delete,     "\x7f",       0,        KC_VIRTUALKEY,                        0,      VK_DELETE},
    {"Alt itself",       FL_Alt_L,      "",           0,        KC_VIRTUALKEY,                        0,      VK_ALT},
    {"right Shift",      FL_Shift_R,    "",           FL_SHIFT, KC_VIRTUALKEY | KC_SHIFT,             0,      VK_SHIFT},
    {"Latin-1 letter",   0xE9,          "\xC3\xA9",   0,        KC_CHAR,                              0xE9,   0},
    {"euro sign",        0x20AC,        "\xE2\x82\xAC", 0,      KC_CHAR,                              0x20AC, 0},
    {"beyond 16 bits",   0x1F600,       "\xF0\x9F\x98\x80", 0,  0,                                    0,      0},
    {"broken UTF-8",     0xE9,          "\xC3",       0,        0,                                    0,      0},
    {"no text at all",   0xFE03,        "",           0,        0,                                    0,      0},
};

TEST(KeyTranslationTest, EachKindOfKeyGivesItsFlagsCharacterAndVirtualKey)
{
    for (const KeyCase& c : pressCases) {
        KeyTranslator translator;
        // The scan code is the same for every row because only the flags and mp2 are compared
        // here.
        const CharParams params = translator.Translate({c.key, c.text, c.state, 0x2A, false});
        // Compares the whole low half, so a flag too many fails just like a missing one.
        EXPECT_EQ(SHORT1FROMMP(params.mp1), KC_SCANCODE | c.flags) << c.name;
        EXPECT_EQ(SHORT1FROMMP(params.mp2), c.character) << c.name;
        EXPECT_EQ(SHORT2FROMMP(params.mp2), c.virtualKey) << c.name;
    }
}

TEST(KeyTranslationTest, TheHighHalfOfMp1HoldsARepeatCountOfOneAndTheScanCode)
{
    KeyTranslator translator;
    const CharParams params = translator.Translate({FL_F + 10, "", 0, 0x44, false});
    // The mask cuts off the scan code above the count: the high half is 0x4401, and its low byte
    // is 1.
    EXPECT_EQ((params.mp1 >> 16) & 0xFF, 1u);
    EXPECT_EQ(params.mp1 >> 24, 0x44u);
}

TEST(KeyTranslationTest, AKeyUpRepeatsTheCharacterOfItsPress)
{
    KeyTranslator translator;
    // The result is not needed; the call is there to make the translator remember 'A' for this
    // key.
    translator.Translate({'a', "A", FL_SHIFT, 0x1E, false});
    // FLTK gives a release no text, and the shift may be up by then.
    const CharParams up = translator.Translate({'a', "", 0, 0x1E, true});
    // KC_SHIFT is absent because the shift state is that of the release itself; only the character
    // is carried over from the press.
    EXPECT_EQ(SHORT1FROMMP(up.mp1), KC_SCANCODE | KC_CHAR | KC_KEYUP);
    EXPECT_EQ(SHORT1FROMMP(up.mp2), 'A');
}

TEST(KeyTranslationTest, AKeyUpOfEnterCarriesCharacterAndVirtualKey)
{
    KeyTranslator translator;
    translator.Translate({FL_Enter, "\r", 0, 0x1C, false});
    const CharParams up = translator.Translate({FL_Enter, "", 0, 0x1C, true});
    EXPECT_EQ(SHORT1FROMMP(up.mp1), KC_SCANCODE | KC_CHAR | KC_VIRTUALKEY | KC_KEYUP);
    // The release has empty text, so 0x0D can only come from the remembered press.
    EXPECT_EQ(SHORT1FROMMP(up.mp2), 0x0D);
    EXPECT_EQ(SHORT2FROMMP(up.mp2), VK_NEWLINE);
}

TEST(KeyTranslationTest, AKeyUpWhosePressWentElsewhereHasNoCharacter)
{
    KeyTranslator translator;
    const CharParams up = translator.Translate({'q', "", 0, 0x10, true});
    // Without a remembered press KC_CHAR is missing as well, and the key code 'q' is not used as a
    // substitute character.
    EXPECT_EQ(SHORT1FROMMP(up.mp1), KC_SCANCODE | KC_KEYUP);
    EXPECT_EQ(SHORT1FROMMP(up.mp2), 0);
}

TEST(KeyTranslationTest, AReleasedKeyForgetsItsCharacter)
{
    KeyTranslator translator;
    translator.Translate({'x', "x", 0, 0x2D, false});
    translator.Translate({'x', "", 0, 0x2D, true});
    // The first release used up the remembered 'x', so this second one is treated like a release
    // whose press was never seen. A character kept longer could turn up in a later, unrelated
    // release.
    const CharParams second = translator.Translate({'x', "", 0, 0x2D, true});
    EXPECT_EQ(SHORT1FROMMP(second.mp2), 0);
}

TEST(KeyTranslationTest, OnlyTheTwelveFunctionKeysHaveVirtualKeys)
{
    // Function key n is FL_F + n, so FL_F itself lies just below F1 and FL_F + 13 just above F12.
    // Both ends are checked because a slip in the range test would give a neighbouring virtual
    // key.
    EXPECT_EQ(VirtualKeyOf(FL_F), 0);
    EXPECT_EQ(VirtualKeyOf(FL_F + 13), 0);
    EXPECT_EQ(VirtualKeyOf('a'), 0);
}

}
