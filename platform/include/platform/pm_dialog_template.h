// SPDX-License-Identifier: MIT
// Dialog templates as data: a frame and its controls in template order (which
// is also the tab order), placed in dialog units (x in quarters of the system
// font's average character width, y in eighths of its height, origin at the
// lower left). The dialog facility builds widgets from these at every opening.
#pragma once

#include <cstddef>

#include "platform/pm_types.h"

enum class DlgItemKind : uint8_t {
    CentredText,   // static text, centred, top-aligned, word-wrapped
    GroupBox,      // frame with a caption
    MnemonicLabel, // left-aligned text whose "~" mnemonic focuses the next field
    PlainLabel,    // left-aligned text, drawn literally
    CheckBox,      // toggles itself
    NumberField,   // single-line entry field, starts empty, no limit
    DefaultButton, // push button that Enter activates
    PushButton,
};

struct DLGITEM {
    DlgItemKind kind;
    const char* text; // "~" marks the mnemonic letter; "&" is an ordinary character
    SHORT id;         // -1 for items the code never addresses
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
};

struct DLGTEMPLATE {
    USHORT id;
    const char* title;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    const DLGITEM* items;
    USHORT itemCount;
};

// The program's dialog templates, looked up by WinDlgBox for resource module 0
// (platform/window_system/dialog_template_registry.cpp).
void SetDialogTemplates(const DLGTEMPLATE* const* templates, size_t count);
const DLGTEMPLATE* FindDialogTemplate(USHORT id);
