// SPDX-License-Identifier: MIT
// The About and settings dialog in its two forms: the full one (memory display
// and saver) and the saver-only one. Rows stand in template order, which is
// also the tab order. Coordinates are dialog units, origin at the lower left.
#include "dialog_templates.h"

#include "orvane.h"

namespace {

// Both item tables use this constant, so new wording shows in both forms and has to fit a text box
// of 116 by 22 units in each.
const char DESCRIPTION[] = "A PM Screen Saver and Time & Memory display";
// The version is spelled out here, while main.cpp passes ORVANE_VERSION to the command line, so a
// version change has to reach both.
const char CREDIT[] = "Orvane 1.0 for Linux/X11";
const char TITLE[] = "About this Orvane ...";

using K = DlgItemKind;

// clang-format off: the tables keep their columns.
const DLGITEM FULL_ITEMS[] = {
    // kind            text                       id                  x    y    cx   cy
    {K::CentredText,   DESCRIPTION,               ID_DESCRIPTION,     10,  146, 116, 22},
    {K::CentredText,   CREDIT,                    -1,                 127, 146, 90,  22},
    {K::GroupBox,      "Memory Display",          -1,                 10,  76,  144, 66},
    {K::CheckBox,      "~Bean Count",             ID_BEANCOUNT,       20,  120, 66,  12},
    {K::MnemonicLabel, "~Minimum Size (bytes)",   -1,                 58,  102, 92,  12},
    {K::NumberField,   "",                        ID_MINIMUMSIZE,     22,  104, 28,  8},
    {K::MnemonicLabel, "~Update Interval (sec)",  -1,                 58,  84,  87,  12},
    {K::NumberField,   "",                        ID_UPDATEINTERVAL,  22,  86,  28,  8},
    {K::GroupBox,      "Screen Saver",            -1,                 10,  8,   207, 60},
    {K::CheckBox,      "Saver enabled",           ID_SAVERENABLED,    20,  45,  72,  10},
    {K::PlainLabel,    "Saver Delay (sec)",       -1,                 140, 46,  74,  8},
    {K::NumberField,   "",                        ID_SAVERDELAY,      106, 46,  28,  8},
    {K::PlainLabel,    "Video cards to blank:",   -1,                 20,  26,  97,  8},
    {K::CheckBox,      "8514/A",                  ID_BLANK8514,       20,  12,  42,  10},
    {K::CheckBox,      "VGA",                     ID_BLANKVGA,        68,  12,  30,  10},
    {K::CheckBox,      "EGA",                     ID_BLANKEGA,        106, 12,  30,  10},
    {K::CheckBox,      "Monochrome",              ID_BLANKMONO,       144, 12,  68,  10},
    {K::DefaultButton, "~Ok",                     DID_OK,             164, 126, 54,  12},
    {K::PushButton,    "~Cancel",                 DID_CANCEL,         164, 100, 54,  14},
    {K::PushButton,    "~Terminate",              ID_TERMINATE,       164, 76,  54,  12},
};
// The count is repeated by hand in FULL_TEMPLATE; adding or dropping a row stops the build here
// until someone looks at both numbers.
static_assert(sizeof FULL_ITEMS / sizeof FULL_ITEMS[0] == 20);

// These are the full form's rows without the six of the memory display, 20 - 6 = 14, under the
// same ids. The saver block sits 24 units higher (its group box goes from y 8 to 32, the card
// check boxes from 12 to 36) to make room for the buttons, which stand in one row at y 10 with
// gaps of 23 units: 10 + 54 = 64, then 87. Move the block's rows together.
const DLGITEM SAVER_ITEMS[] = {
    // kind            text                       id                  x    y    cx   cy
    {K::CentredText,   DESCRIPTION,               ID_DESCRIPTION,     11,  96,  116, 22},
    {K::CentredText,   CREDIT,                    -1,                 127, 96,  90,  22},
    {K::GroupBox,      "Screen Saver",            -1,                 10,  32,  208, 60},
    {K::CheckBox,      "Saver enabled",           ID_SAVERENABLED,    20,  69,  72,  10},
    {K::PlainLabel,    "Saver Delay (sec)",       -1,                 140, 70,  74,  8},
    {K::NumberField,   "",                        ID_SAVERDELAY,      106, 70,  28,  8},
    {K::PlainLabel,    "Video cards to blank:",   -1,                 20,  50,  97,  8},
    {K::CheckBox,      "8514/A",                  ID_BLANK8514,       20,  36,  42,  10},
    {K::CheckBox,      "VGA",                     ID_BLANKVGA,        68,  36,  30,  10},
    {K::CheckBox,      "EGA",                     ID_BLANKEGA,        106, 36,  30,  10},
    {K::CheckBox,      "Monochrome",              ID_BLANKMONO,       144, 36,  68,  10},
    {K::DefaultButton, "~Ok",                     DID_OK,             10,  10,  54,  12},
    {K::PushButton,    "~Cancel",                 DID_CANCEL,         87,  10,  54,  12},
    {K::PushButton,    "~Terminate",              ID_TERMINATE,       164, 10,  54,  12},
};
static_assert(sizeof SAVER_ITEMS / sizeof SAVER_ITEMS[0] == 14);

// id                  title  x   y   cx   cy   items       count
const DLGTEMPLATE FULL_TEMPLATE = {IDD_SETTINGS_FULL, TITLE, 28, 10, 228, 176, FULL_ITEMS, 20};
// LoadSettings picks this form's id when osMajorVersion is SAVER_ONLY_VERSION or more. The height
// leaves 8 units above the top text row: 96 + 22 + 8 = 126, as 146 + 22 + 8 = 176 does in the full
// form.
const DLGTEMPLATE SAVER_TEMPLATE = {IDD_SETTINGS_SAVER, TITLE, 28, 43, 228, 126, SAVER_ITEMS, 14};
// clang-format on

} // namespace

// The templates have internal linkage, so other files reach them through this array. The header's
// extern declaration gives the const array external linkage; without that include main.cpp would
// not link.
const DLGTEMPLATE* const DIALOG_TEMPLATES[] = {&FULL_TEMPLATE, &SAVER_TEMPLATE};
// The header declares the array without a bound, so callers depend on this number. No assertion
// ties it to the array: raise it with each template added.
const size_t DIALOG_TEMPLATE_COUNT = 2;
