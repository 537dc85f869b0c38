// SPDX-License-Identifier: MIT
// Presentation parameter values. Face names are matched by their start,
// ignoring case, and the platform's bitmap faces map to the nearest X face. A
// name we do not know gets the serif face, the stand-in for "Tms Rmn", which
// is the one face the program asks for.
#include "dialog_presparam.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

struct FaceName {
    const char* prefix;
    DialogFace face;
};

// prefix                  face
const FaceName FACE_NAMES[] = {
    {"helv",               DialogFace::Sans},
    {"system proportional", DialogFace::Sans},
    {"courier",            DialogFace::Mono},
    {"system monospaced",  DialogFace::Mono},
    {"tms rmn",            DialogFace::Serif},
    {"times",              DialogFace::Serif},
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if ((text[i] | 0x20) != prefix[i])
            return false;
    return true;
}

DialogFace FaceFromName(std::string_view name)
{
    for (const FaceName& entry : FACE_NAMES)
        if (StartsWithNoCase(name, entry.prefix))
            return entry.face;
    return DialogFace::Serif;
}

} // namespace

bool ParsePresFont(const void* value, ULONG size, PresFont* font)
{
    if (!value || !font)
        return false;
    const char* text = static_cast<const char*>(value);
    std::string_view rest(text, strnlen(text, size));
    int points = 0;
    size_t digits = 0;
    while (digits < rest.size() && digits < 3 && rest[digits] >= '0' && rest[digits] <= '9')
        points = points * 10 + (rest[digits++] - '0');
    if (digits == 0 || points == 0 || digits >= rest.size() || rest[digits] != '.' || digits + 1 == rest.size())
        return false;
    *font = {points, FaceFromName(rest.substr(digits + 1))};
    return true;
}

bool ParsePresColour(const void* value, ULONG size, PresColour* colour)
{
    if (!value || !colour || size != sizeof(ULONG))
        return false;
    ULONG rgb;
    std::memcpy(&rgb, value, sizeof rgb);
    *colour = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
    return true;
}

int FontPixels(int points, float dpi) { return static_cast<int>(std::lround(points * dpi / 72.0f)); }
