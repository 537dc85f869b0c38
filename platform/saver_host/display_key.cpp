// SPDX-License-Identifier: MIT
// Which X display this process works on, as a short name; see display_key.h.
#include "display_key.h"

#include <cstdlib>

std::string DisplayKey(const char* display)
{
    if (!display || !*display)
        return "none";
    std::string key = display;
    const size_t colon = key.rfind(':');
    if (colon != std::string::npos) {
        const size_t dot = key.find('.', colon);
        if (dot != std::string::npos)
            key.erase(dot);
        const std::string host = key.substr(0, colon);
        if (host == "unix" || host == "localhost/unix")
            key.erase(0, colon);
    }
    for (char& c : key)
        if (c == '/')
            c = '_';
    return key;
}

std::string CurrentDisplayKey() { return DisplayKey(std::getenv("DISPLAY")); }
