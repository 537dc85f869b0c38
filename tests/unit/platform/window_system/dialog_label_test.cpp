// SPDX-License-Identifier: MIT
// Template labels in FLTK's notation: "~" marks the underlined mnemonic, "&"
// stays an ordinary character.
#include <gtest/gtest.h>

#include <FL/Fl_Widget.H>

#include <cctype>

#include "dialog_label.h"

namespace {

struct LabelCase {
    const char* templateText;
    const char* fltkText;
    char mnemonic;
};

const LabelCase labelCases[] = {
    // template text                                    FLTK label                                          mnemonic
    {"~Minimum Size (bytes)",                          "&Minimum Size (bytes)",                            'M'},
    {"~Ok",                                            "&Ok",                                              'O'},
    {"A PM Screen Saver and Time & Memory display",    "A PM Screen Saver and Time && Memory display",     0},
    {"Saver enabled",                                  "Saver enabled",                                    0},
    {"Time & ~Memory",                                 "Time && &Memory",                                  'M'},
    {"~A then ~B",                                     "&A then B",                                        'A'}, // one mnemonic only
    {"a~~b",                                           "a~b",                                              0},
    {"trailing~",                                      "trailing",                                         0},
    {"~&x",                                            "&&x",                                              0},
    {"",                                               "",                                                 0},
};

TEST(DialogLabel, ConvertsTildeAndAmpersand)
{
    for (const LabelCase& c : labelCases)
        EXPECT_EQ(ConvertDialogLabel(c.templateText), c.fltkText) << c.templateText;
}

// FLTK must find the same shortcut letter in the converted text, and none in
// a label whose only "&" is an ordinary character.
TEST(DialogLabel, FltkSeesTheMnemonicAndNothingElse)
{
    for (const LabelCase& c : labelCases) {
        const unsigned shortcut = Fl_Widget::label_shortcut(ConvertDialogLabel(c.templateText).c_str());
        EXPECT_EQ(std::tolower(static_cast<int>(shortcut)), std::tolower(c.mnemonic)) << c.templateText;
    }
}

TEST(DialogLabel, NullTextIsEmpty) { EXPECT_EQ(ConvertDialogLabel(nullptr), ""); }

} // namespace
