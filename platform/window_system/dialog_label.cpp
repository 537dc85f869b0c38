// SPDX-License-Identifier: MIT
// Label conversion for the dialog facility. Only the first "~" before a letter
// or digit marks a mnemonic, since a widget has one shortcut; "~~" is a literal
// tilde and any other "~" is dropped.
#include "dialog_label.h"

#include <cctype>

std::string ConvertDialogLabel(const char* templateText)
{
    std::string label;
    bool mnemonicSeen = false;
    for (const char* p = templateText ? templateText : ""; *p; ++p) {
        if (*p == '&') {
            label += "&&";
        } else if (*p != '~') {
            label += *p;
        } else if (p[1] == '~') {
            label += *++p;
        } else if (std::isalnum(static_cast<unsigned char>(p[1])) && !mnemonicSeen) {
            mnemonicSeen = true;
            label += '&';
        }
    }
    return label;
}
