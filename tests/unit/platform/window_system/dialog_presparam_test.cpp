// SPDX-License-Identifier: MIT
// Presentation parameter values: font name and size, RGB colour, point sizes
// in pixels.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_presparam.h"

namespace {

// Checks how the raw bytes of a presentation parameter become a font or a colour, and how a point
// size becomes pixels. Both parsers take a pointer, a byte count and an output struct, and return
// whether the value was usable. The byte count bounds what is read, so a value may come with or
// without a terminating NUL. The font rows share one loop, while the colour and pixel tests state
// their cases inline.
struct FontCase {
    const char* value;
    ULONG size;
    bool valid;
    int points;
    DialogFace face;
};

// A face name that is not known still parses and falls back to Serif. Sizes of 0 and 1000 points
// are refused, as is a value with no digits before the dot.
const FontCase fontCases[] = {
    // value                 size  valid  points face
    {"12.Tms Rmn",           11,   true,  12,    DialogFace::Serif},
    {"12.Tms Rmn",           10,   true,  12,    DialogFace::Serif}, // without its NUL
    {"10.Helv",              8,    true,  10,    DialogFace::Sans},
    {"8.Courier",            10,   true,  8,     DialogFace::Mono},
    {"14.times new roman",   19,   true,  14,    DialogFace::Serif},
    {"10.System Proportional", 23, true,  10,    DialogFace::Sans},
    {"9.Unknown Face",       15,   true,  9,     DialogFace::Serif},
    {"12.Helv",              3,    false, 0,     DialogFace::Sans},  // cut after the dot
    {"12",                   3,    false, 0,     DialogFace::Sans},
    {".Tms Rmn",             9,    false, 0,     DialogFace::Sans},
    {"0.Helv",               7,    false, 0,     DialogFace::Sans},
    {"1000.Helv",            10,   false, 0,     DialogFace::Sans},
    {"x.Helv",               7,    false, 0,     DialogFace::Sans},
    {"12.Helv",              0,    false, 0,     DialogFace::Sans},
};

TEST(DialogPresParam, ParsesFontNameAndSize)
{
    for (const FontCase& c : fontCases) {
        PresFont font = {0, DialogFace::Sans};
        EXPECT_EQ(ParsePresFont(c.value, c.size, &font), c.valid) << c.value << " / " << c.size;
        // A refused value promises nothing about the font, so points and face in those rows are
        // only fillers.
        if (c.valid) {
            EXPECT_EQ(font.points, c.points) << c.value;
            EXPECT_EQ(font.face, c.face) << c.value;
        }
    }
}

TEST(DialogPresParam, FontStopsAtTheGivenSizeWithoutANul)
{
    // A braced char array gets no terminator, so reading past the seventh byte would leave the
    // array.
    const char buffer[] = {'1', '2', '.', 'H', 'e', 'l', 'v'};
    // Starts as Serif so that the Sans expected below can only come from the parser.
    PresFont font = {0, DialogFace::Serif};
    ASSERT_TRUE(ParsePresFont(buffer, sizeof buffer, &font));
    EXPECT_EQ(font.points, 12);
    EXPECT_EQ(font.face, DialogFace::Sans);
}

TEST(DialogPresParam, ColourIsRedGreenBlueFromHighToLow)
{
    const ULONG red = 0x00FF0000;
    // Three different bytes, so channels in the wrong order show up: bits 16 to 23 give red 0x12,
    // bits 8 to 15 green 0x34, bits 0 to 7 blue 0x56.
    const ULONG mixed = 0x00123456;
    PresColour colour = {};
    ASSERT_TRUE(ParsePresColour(&red, 4, &colour));
    EXPECT_EQ(colour.red, 255);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 0);
    ASSERT_TRUE(ParsePresColour(&mixed, 4, &colour));
    EXPECT_EQ(colour.red, 0x12);
    EXPECT_EQ(colour.green, 0x34);
    EXPECT_EQ(colour.blue, 0x56);
}

TEST(DialogPresParam, ColourOfTheWrongSizeOrMissingIsRefused)
{
    const ULONG red = 0x00FF0000;
    // Recognisable start values: red still being 1 at the end shows that the refused calls did not
    // write to it.
    PresColour colour = {1, 2, 3};
    EXPECT_FALSE(ParsePresColour(&red, 3, &colour));
    EXPECT_FALSE(ParsePresColour(&red, 8, &colour));
    EXPECT_FALSE(ParsePresColour(nullptr, 4, &colour));
    EXPECT_EQ(colour.red, 1);
}

TEST(DialogPresParam, PointsBecomePixelsAtTheDisplayResolution)
{
    // A point is 1/72 inch, so 12 * 100 / 72 = 16.67, which must become 17 and not be cut to 16.
    EXPECT_EQ(FontPixels(12, 100.0f), 17); // Xvfb
    EXPECT_EQ(FontPixels(12, 96.0f), 16);
    EXPECT_EQ(FontPixels(12, 72.0f), 12);
    EXPECT_EQ(FontPixels(10, 120.0f), 17);
}

} // namespace
