// SPDX-License-Identifier: MIT
// A process's name as a user knows it; see bus_names.h. The kernel's comm
// is cut at 15 characters ("xfce4-power-man"), so the command line's first
// word comes first.
#include <fstream>
#include <iterator>
#include <string>

#include "session/bus_names.h"

std::string ProcessName(uint32_t pid)
{
    if (pid == 0)
        return {};
    const std::string folder = "/proc/" + std::to_string(pid) + "/";
    std::ifstream cmdline(folder + "cmdline", std::ios::binary);
    std::string first;
    std::getline(cmdline, first, '\0');
    if (!first.empty())
        return first.substr(first.rfind('/') + 1);
    std::ifstream comm(folder + "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}
