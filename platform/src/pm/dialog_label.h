// Template label text ("~" before the mnemonic letter, "&" an ordinary
// character) turned into FLTK's label notation, where "&x" underlines x and
// makes it the widget's shortcut, and "&&" draws one "&".
#pragma once

#include <string>

struct DialogLabel {
    std::string text; // FLTK notation, for widgets that draw shortcut labels
    char mnemonic;    // the underlined letter as written, or 0
};

DialogLabel ConvertDialogLabel(const char* templateText);
