// SPDX-License-Identifier: MIT
// Dialog units to pixels and the dialog's place on the screen.
#include <gtest/gtest.h>

#include "dialog_geometry.h"

namespace {

// A font whose units are whole pixels: 2 per x unit, 2 per y unit.
const DialogFontMetrics EVEN_FONT = {8.0, 16};
// A font whose units are fractions of a pixel.
const DialogFontMetrics ODD_FONT = {7.3, 17};

// Rows of the program's two templates; 259 is 176 units high, 270 126.
const DLGITEM okFull = {DlgItemKind::DefaultButton, "~Ok", 1, 164, 126, 54, 12};
const DLGITEM cancelFull = {DlgItemKind::PushButton, "~Cancel", 2, 164, 100, 54, 14};
const DLGITEM minimumSizeField = {DlgItemKind::NumberField, "", 262, 22, 104, 28, 8};
const DLGITEM okSaver = {DlgItemKind::DefaultButton, "~Ok", 1, 10, 10, 54, 12};
const DLGITEM saverGroup = {DlgItemKind::GroupBox, "Screen Saver", -1, 10, 32, 208, 60};

const DLGTEMPLATE fullDialog = {259, "About", 28, 10, 228, 176, nullptr, 0};
const DLGTEMPLATE saverDialog = {270, "About", 28, 43, 228, 126, nullptr, 0};

void ExpectBox(const PixelBox& box, int x, int y, int w, int h)
{
    EXPECT_EQ(box.x, x);
    EXPECT_EQ(box.y, y);
    EXPECT_EQ(box.w, w);
    EXPECT_EQ(box.h, h);
}

TEST(DialogGeometry, ItemsOfTheFullTemplateCountFromTheTop)
{
    ExpectBox(DialogItemBox(okFull, 176, EVEN_FONT), 328, 76, 108, 24);
    ExpectBox(DialogItemBox(cancelFull, 176, EVEN_FONT), 328, 124, 108, 28);
    ExpectBox(DialogItemBox(minimumSizeField, 176, EVEN_FONT), 44, 128, 56, 16);
}

TEST(DialogGeometry, ItemsOfTheSaverTemplateCountFromTheTop)
{
    ExpectBox(DialogItemBox(okSaver, 126, EVEN_FONT), 20, 208, 108, 24);
    ExpectBox(DialogItemBox(saverGroup, 126, EVEN_FONT), 20, 68, 416, 120);
}

TEST(DialogGeometry, ClientAreaIsTheTemplateSize)
{
    ExpectBox(DialogClientBox(fullDialog, EVEN_FONT), 0, 0, 456, 352);
    ExpectBox(DialogClientBox(saverDialog, ODD_FONT), 0, 0, 416, 268); // 228 * 7.3 / 4 = 416.1, 126 * 17 / 8 = 267.75
}

// Edges are rounded, not sizes: items that touch in units touch in pixels,
// and an item reaching the dialog's bottom ends on its last pixel row.
TEST(DialogGeometry, SharedEdgesStayShared)
{
    const DLGITEM left = {DlgItemKind::PlainLabel, "a", -1, 3, 0, 7, 5};
    const DLGITEM right = {DlgItemKind::PlainLabel, "b", -1, 10, 5, 9, 3};
    const PixelBox a = DialogItemBox(left, 13, ODD_FONT);
    const PixelBox b = DialogItemBox(right, 13, ODD_FONT);
    EXPECT_EQ(a.x + a.w, b.x);
    EXPECT_EQ(b.y + b.h, a.y);
    EXPECT_EQ(a.y + a.h, DialogClientBox({1, "", 0, 0, 20, 13, nullptr, 0}, ODD_FONT).h);
}

struct PlaceCase {
    const char* what;
    PixelBox owner;
    PixelBox screen;
    int x;
    int y;
};

// Template 259 at 8 x 16 pixels per character: 456 x 352 pixels, 56 pixels
// right of the owner's left edge and 20 pixels away from it vertically.
const PlaceCase placeCases[] = {
    // what                          owner                   screen                    x     y
    {"below the owner",              {100, 50, 200, 40},     {0, 0, 1024, 768},        156,  110},
    {"above where below is full",    {100, 600, 200, 40},    {0, 0, 1024, 768},        156,  228},
    {"pushed left off the right",    {900, 8, 116, 40},      {0, 0, 1024, 768},        568,  68},
    {"neither fits: kept on screen", {10, 300, 200, 40},     {0, 0, 1024, 600},        66,   248},
    {"larger than the screen",       {10, 10, 200, 40},      {0, 0, 400, 300},         0,    0},
    {"on a second monitor",          {1100, 100, 100, 40},   {1024, 0, 1280, 1024},    1156, 160},
    {"the desktop as owner",         {0, 0, 1024, 768},      {0, 0, 1024, 768},        56,   416},
};

TEST(DialogGeometry, PlacesBesideTheOwnerAndKeepsOnTheScreen)
{
    for (const PlaceCase& c : placeCases) {
        const PixelBox box = PlaceDialog(fullDialog, EVEN_FONT, c.owner, c.screen);
        EXPECT_EQ(box.x, c.x) << c.what;
        EXPECT_EQ(box.y, c.y) << c.what;
        EXPECT_EQ(box.w, 456) << c.what;
        EXPECT_EQ(box.h, 352) << c.what;
    }
}

} // namespace
