// SPDX-License-Identifier: MIT
// The display's resolution as desktops set it: Xft.dpi from the resource
// database text, else pixels over millimetres; anything implausible is no
// answer, so the next source (and at last 96) applies.
#include <gtest/gtest.h>

#include "display_resolution.h"

namespace {

struct ResourceCase {
    const char* resources;
    int dpi;
};

const ResourceCase resourceCases[] = {
    // resources                                         dpi
    {"Xft.dpi:\t96\n", 96},
    {"Xft.dpi: 192\n", 192},
    {"Xft.antialias: 1\nXft.dpi: 144\nXft.hinting: 1\n", 144},
    {"Xft.dpi: 120.4\n", 120},
    {"Xft.dpi: 143.6", 144},          // no final newline
    {"*.dpi: 110\n", 110},            // a loose binding matches too
    {"Xft.Dpi: 130\n", 130},          // the class name matches as well
    {"Xcursor.size: 24\n", 0},
    {"", 0},
    {"Xft.dpi:\n", 0},
    {"Xft.dpi: ninety-six\n", 0},
    {"Xft.dpi: 96x\n", 0},
    {"Xft.dpi: -96\n", 0},
    {"Xft.dpi: 0\n", 0},
    {"Xft.dpi: 23\n", 0},
    {"Xft.dpi: 961\n", 0},
    {"Xft.dpi: 1e308\n", 0},
    {"Xft.dpi: nan\n", 0},
    {"Xft.dpi: 96\nXft.dpi: 144\n", 144}, // the later line wins, as in xrdb
    {"garbage without a colon\nXft.dpi: 100\n", 100},
};

TEST(DisplayResolution, XftDpiFromTheResourceDatabase)
{
    for (const ResourceCase& c : resourceCases)
        EXPECT_EQ(ResolutionFromResources(c.resources), c.dpi) << '"' << c.resources << '"';
    EXPECT_EQ(ResolutionFromResources(nullptr), 0);
}

struct SizeCase {
    int pixels;
    int millimetres;
    int dpi;
};

const SizeCase sizeCases[] = {
    // pixels  mm    dpi
    {1024,     271,  96},  // Xvfb -dpi 96
    {1024,     260,  100}, // Xvfb's default
    {1024,     135,  193}, // Xvfb -dpi 192 rounds its millimetres down
    {3840,     597,  163},
    {1024,     0,    0},   // servers that do not know their size
    {1024,     -5,   0},
    {0,        271,  0},
    {1024,     2000, 0},   // 13 dpi: implausible
    {32767,    1,    0},
};

TEST(DisplayResolution, ScreenSizeInMillimetresWhenNoResourceSaysSo)
{
    for (const SizeCase& c : sizeCases)
        EXPECT_EQ(ResolutionFromScreenSize(c.pixels, c.millimetres), c.dpi) << c.pixels << " px, " << c.millimetres
                                                                             << " mm";
}

TEST(DisplayResolution, WithoutADisplayIs96)
{
    EXPECT_EQ(DisplayResolution(), DEFAULT_RESOLUTION);
    EXPECT_EQ(DEFAULT_RESOLUTION, 96);
}

} // namespace
