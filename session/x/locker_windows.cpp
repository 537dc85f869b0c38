// SPDX-License-Identifier: MIT
// Which windows are the locker's; see locker_windows.h.
#include "locker_windows.h"

#include <X11/extensions/XRes.h>

#include <cstdio>
#include <string>

pid_t WindowProcess(Display* display, Window window)
{
    int event = 0, error = 0;
    if (!XResQueryExtension(display, &event, &error))
        return -1;
    XResClientIdSpec asked{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &asked, &count, &values) != Success)
        return -1;
    pid_t pid = -1;
    for (long i = 0; i < count; ++i)
        if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID)
            pid = XResGetClientPid(&values[i]);
    XResClientIdsDestroy(count, values);
    return pid;
}

namespace {

pid_t ParentOf(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    // pid (comm) state ppid: comm may hold spaces and parentheses, so the
    // fields are read after its last ')'.
    char line[1024] = {};
    const size_t size = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    const std::string text(line, size);
    const size_t close = text.rfind(')');
    int parent = -1;
    if (close == std::string::npos || std::sscanf(text.c_str() + close + 1, " %*c %d", &parent) != 1)
        return -1;
    return parent;
}

} // namespace

bool ProcessOf(pid_t process, pid_t ancestor)
{
    for (int depth = 0; process > 1 && ancestor > 0 && depth < 64; ++depth) {
        if (process == ancestor)
            return true;
        process = ParentOf(process);
    }
    return false;
}
