// SPDX-License-Identifier: MIT
// The display's resolution; see display_resolution.h. The resource database
// is parsed by Xrm, as every Xlib client reads it.
#include "display_resolution.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <FL/x.H>

namespace {

constexpr double LOWEST_RESOLUTION = 24;
constexpr double HIGHEST_RESOLUTION = 960;

// Zero stands for "no usable figure" throughout this file, which cannot clash with a real result
// because the lowest accepted value is 24. The range is tested before rounding, so 23.9 is refused
// rather than rounded up. The isfinite test is needed for NaN, which would pass both comparisons.
int Plausible(double dpi)
{
    if (!std::isfinite(dpi) || dpi < LOWEST_RESOLUTION || dpi > HIGHEST_RESOLUTION)
        return 0;
    return static_cast<int>(std::lround(dpi));
}

// The whole value must be a number: "96x" or "" is no resolution.
int ParseResolution(const char* text, unsigned size)
{
    if (!text || size == 0)
        return 0;
    char* end = nullptr;
    const double dpi = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // For "96x" the scan stops after 2 of 3 characters, so the text is refused; "96 " passes
    // because the loop above has stepped over the blank.
    if (end == text || !end || static_cast<unsigned>(end - text) < std::strlen(text))
        return 0;
    return Plausible(dpi);
}

int ResolutionOfScreen()
{
    const int fromResources = ResolutionFromResources(XResourceManagerString(fl_display));
    if (fromResources)
        return fromResources;
    const int fromSize = ResolutionFromScreenSize(DisplayWidth(fl_display, fl_screen),
                                                  DisplayWidthMM(fl_display, fl_screen));
    return fromSize ? fromSize : DEFAULT_RESOLUTION;
}

} // namespace

int ResolutionFromResources(const char* resources)
{
    if (!resources)
        return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database)
        return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && type && std::strcmp(type, "String") == 0)
        dpi = ParseResolution(value.addr, value.size);
    // value.addr points into the database, so the text has to be parsed before this call.
    XrmDestroyDatabase(database);
    return dpi;
}

int ResolutionFromScreenSize(int pixels, int millimetres)
{
    if (pixels <= 0 || millimetres <= 0)
        return 0;
    // 25.4 millimetres make an inch: 1920 pixels over 508 mm are 1920 * 25.4 / 508 = 96.
    return Plausible(pixels * 25.4 / millimetres);
}

int DisplayResolution()
{
    // Zero means not asked yet. The answer given without a display is not stored, so an early call
    // does not fix the default for good.
    static int resolution = 0;
    if (!fl_display)
        return DEFAULT_RESOLUTION;
    if (!resolution)
        resolution = ResolutionOfScreen();
    return resolution;
}
