// SPDX-License-Identifier: MIT
// Where the user's profile lives: under $XDG_CONFIG_HOME, else under the home
// folder's .config, the home folder taken from HOME or else the password
// database. A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/profile_store.h"

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

std::string ConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return config;
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config";
}

} // namespace

std::string UserProfilePath()
{
    const std::string config = ConfigFolder();
    return config.empty() ? "" : config + "/orvane/profile.ini";
}
