// SPDX-License-Identifier: MIT
// The profile watch on inotify. The folder is watched rather than the file,
// since editors and the profile's own writer replace the file by a rename,
// which would end a watch of the file itself. The events of one save (an
// editor's several writes, a temporary file and its rename) settle into one
// check SETTLE_SECONDS after the last of them, and no burst waits longer than
// LONGEST_BURST_SECONDS before it is checked.
#include "platform/pm_profile_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <FL/Fl.H>

#include "platform/profile_store.h"
#include "profile_change.h"
#include "profile_file.h"

namespace {

constexpr double SETTLE_SECONDS = 0.15;
constexpr double LONGEST_BURST_SECONDS = 0.6;
constexpr uint32_t EVENTS = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;

using Clock = std::chrono::steady_clock;

struct Watch {
    int fd = -1;
    std::string name;
    std::unique_ptr<ProfileChangeCheck> check;
    PFNPROFILECHANGED changed = nullptr;
    std::optional<Clock::time_point> burstStart;
};

Watch watch;

void Settled(void*)
{
    watch.burstStart.reset();
    std::string message;
    switch (watch.check->Check(message)) {
    case ProfileChange::Apply: watch.changed(); break;
    case ProfileChange::Refuse: std::fprintf(stderr, "%s\n", message.c_str()); break;
    case ProfileChange::None: break;
    }
}

// Each event of the profile's name starts a burst or moves its end later.
void Touched()
{
    const Clock::time_point now = Clock::now();
    if (!watch.burstStart)
        watch.burstStart = now;
    else if (now - *watch.burstStart >= std::chrono::duration<double>(LONGEST_BURST_SECONDS))
        return;
    Fl::remove_timeout(Settled);
    Fl::add_timeout(SETTLE_SECONDS, Settled);
}

void EventsArrived(int fd, void*)
{
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::string_view(event->name) == watch.name)
                Touched();
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace

BOOL PrfWatchProfile(HINI ini, PFNPROFILECHANGED changed)
{
    const std::string path = UserProfilePath();
    const std::optional<std::string> target = path.empty() ? std::nullopt : PrepareProfileTarget(path);
    if (ini != HINI_USERPROFILE || !changed || watch.fd >= 0 || !target || !target->starts_with('/'))
        return FALSE;
    const size_t slash = target->rfind('/');
    const std::string folder = slash == 0 ? "/" : target->substr(0, slash);
    watch.name = target->substr(slash + 1);
    watch.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch.fd < 0)
        return FALSE;
    if (inotify_add_watch(watch.fd, folder.c_str(), EVENTS) < 0) {
        close(watch.fd);
        watch.fd = -1;
        return FALSE;
    }
    watch.check = std::make_unique<ProfileChangeCheck>(*target);
    watch.changed = changed;
    Fl::add_fd(watch.fd, FL_READ, EventsArrived);
    return TRUE;
}
