// SPDX-License-Identifier: MIT
// The key table and the WM_CHAR parameters; see key_translation.h.
#include "key_translation.h"

#include <FL/Enumerations.H>

namespace {

struct KeyEntry {
    int key;
    USHORT virtualKey;
    USHORT character; // 0: the key gives no character, whatever FLTK's text says
};

// FLTK key       virtual key    character
const KeyEntry KEY_TABLE[] = {
    {FL_BackSpace, VK_BACKSPACE, 0x08},
    {FL_Tab, VK_TAB, 0x09},
    {FL_Enter, VK_NEWLINE, 0x0D},
    {FL_KP_Enter, VK_ENTER, 0x0D},
    {FL_Escape, VK_ESC, 0x1B},
    {' ', VK_SPACE, 0x20},
    {FL_Page_Up, VK_PAGEUP, 0},
    {FL_Page_Down, VK_PAGEDOWN, 0},
    {FL_End, VK_END, 0},
    {FL_Home, VK_HOME, 0},
    {FL_Left, VK_LEFT, 0},
    {FL_Up, VK_UP, 0},
    {FL_Right, VK_RIGHT, 0},
    {FL_Down, VK_DOWN, 0},
    {FL_Insert, VK_INSERT, 0},
    {FL_Delete, VK_DELETE, 0},
    {FL_Shift_L, VK_SHIFT, 0},
    {FL_Shift_R, VK_SHIFT, 0},
    {FL_Control_L, VK_CTRL, 0},
    {FL_Control_R, VK_CTRL, 0},
    {FL_Alt_L, VK_ALT, 0},
    {FL_Alt_R, VK_ALT, 0},
};

constexpr int FUNCTION_KEY_COUNT = VK_F12 - VK_F1 + 1;

const KeyEntry* FindKey(int key)
{
    for (const KeyEntry& entry : KEY_TABLE)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// The first character of UTF-8 text, 0 when there is none or it lies beyond
// the 16 bits WM_CHAR has room for.
USHORT FirstCharacter(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    // Counts the continuation bytes. A stray continuation byte in the lead position falls through
    // to 3, so it is refused together with four-byte characters, which do not fit 16 bits.
    size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    if (extra > 2 || text.size() <= extra)
        return 0;
    // The mask keeps the payload bits of the lead: 0x1F with one continuation byte, 0x0F with two.
    // For the bytes C3 A9 the code starts as 3, and 3 << 6 | 0x29 gives 0xE9.
    unsigned code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t i = 1; i <= extra; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    return static_cast<USHORT>(code);
}

USHORT ShiftFlags(int state)
{
    USHORT flags = 0;
    if (state & FL_SHIFT)
        flags |= KC_SHIFT;
    if (state & FL_CTRL)
        flags |= KC_CTRL;
    if (state & FL_ALT)
        flags |= KC_ALT;
    return flags;
}

}

USHORT VirtualKeyOf(int key)
{
    // Function keys are computed, not looked up: FL_F + 3 gives VK_F1 + 2. FL_F itself is excluded
    // because F1 is FL_F + 1.
    if (key > FL_F && key <= FL_F + FUNCTION_KEY_COUNT)
        return static_cast<USHORT>(VK_F1 + (key - FL_F - 1));
    const KeyEntry* entry = FindKey(key);
    return entry ? entry->virtualKey : 0;
}

CharParams KeyTranslator::Translate(const KeyStroke& stroke)
{
    const USHORT virtualKey = VirtualKeyOf(stroke.key);
    const KeyEntry* entry = FindKey(stroke.key);
    USHORT character;
    // A release takes its character from the slot its press filled, so an A typed with Shift stays
    // an A when Shift comes up first. A press takes the table's character; function keys, absent
    // from the table, get 0; other keys use the text.
    if (stroke.release)
        character = pressedChar_[stroke.scanCode];
    else
        character = entry ? entry->character : virtualKey ? 0 : FirstCharacter(stroke.text);
    // A release empties the slot, so another release without a press carries no character.
    pressedChar_[stroke.scanCode] = stroke.release ? 0 : character;

    USHORT flags = KC_SCANCODE | ShiftFlags(stroke.state);
    if (character)
        flags |= KC_CHAR;
    if (virtualKey)
        flags |= KC_VIRTUALKEY;
    if (stroke.release)
        flags |= KC_KEYUP;
    // Widening the scan code before the shift keeps codes from 0x80 up out of an int's sign bit.
    const MPARAM mp1 = flags | (MPARAM{1} << 16) | (MPARAM{stroke.scanCode} << 24);
    return {mp1, MPFROM2SHORT(character, virtualKey)};
}
