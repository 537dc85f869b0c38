// SPDX-License-Identifier: MIT
// The time zone read again only when it changed; see time_zone_watch.h. The
// folder is watched for the link's replacement (set-timezone renames a new
// link into place), the file the link names for a change of its own.
#include "time_zone_watch.h"

#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <FL/Fl.H>

namespace {

constexpr const char* ZONE_FOLDER = "/etc";
constexpr const char* ZONE_LINK = "/etc/localtime";
constexpr uint32_t FOLDER_EVENTS = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE;
constexpr uint32_t FILE_EVENTS = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

bool started = false;
int watchFd = -1;
int fileWatch = -1;
std::optional<std::string> zoneRead; // TZ as it was at the last read, nullopt for none

std::optional<std::string> CurrentTz()
{
    const char* tz = std::getenv("TZ");
    return tz ? std::optional<std::string>(tz) : std::nullopt;
}

void ReadZone()
{
    tzset();
    zoneRead = CurrentTz();
}

// The link may name another file now.
void WatchZoneFile()
{
    if (fileWatch >= 0)
        inotify_rm_watch(watchFd, fileWatch);
    fileWatch = inotify_add_watch(watchFd, ZONE_LINK, FILE_EVENTS);
}

void Changed(int fd, void*)
{
    alignas(inotify_event) char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {}
    WatchZoneFile();
    ReadZone();
}

void Start()
{
    started = true;
    watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd < 0)
        return;
    if (inotify_add_watch(watchFd, ZONE_FOLDER, FOLDER_EVENTS) < 0) {
        close(watchFd);
        watchFd = -1;
        return;
    }
    WatchZoneFile();
    Fl::add_fd(watchFd, FL_READ, Changed);
}

} // namespace

void FollowTimeZone()
{
    if (!started) {
        Start();
        ReadZone();
    } else if (watchFd < 0 || CurrentTz() != zoneRead) {
        ReadZone();
    }
}
