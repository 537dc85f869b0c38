// SPDX-License-Identifier: MIT
// glibc reads the time zone once unless asked again. Asking at every tick
// costs a look at /etc/localtime a second; instead the zone is read again when
// TZ is not the one last read, or when inotify tells that /etc/localtime (or
// the zone file it links to) changed. Without inotify it is read every time.
#pragma once

// Before a tick's paint: the zone the paint will show is current.
void FollowTimeZone();
