// Label conversion for the dialog facility. Only the first "~" before a letter
// or digit marks a mnemonic, since a widget has one shortcut; "~~" is a literal
// tilde and any other "~" is dropped.
#include "dialog_label.h"

#include <cctype>

DialogLabel ConvertDialogLabel(const char* templateText)
{
    DialogLabel label{{}, 0};
    for (const char* p = templateText ? templateText : ""; *p; ++p) {
        if (*p == '&') {
            label.text += "&&";
        } else if (*p != '~') {
            label.text += *p;
        } else if (p[1] == '~') {
            label.text += *++p;
        } else if (std::isalnum(static_cast<unsigned char>(p[1])) && !label.mnemonic) {
            label.mnemonic = p[1];
            label.text += '&';
        }
    }
    return label;
}
