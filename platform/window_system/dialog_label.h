// SPDX-License-Identifier: MIT
// Template label text ("~" before the mnemonic letter, "&" an ordinary
// character) turned into FLTK's label notation, where "&x" underlines x and
// makes it the widget's shortcut, and "&&" draws one "&".
#pragma once

#include <string>

std::string ConvertDialogLabel(const char* templateText);
