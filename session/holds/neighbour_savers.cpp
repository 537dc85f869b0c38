// SPDX-License-Identifier: MIT
// What the saver says of the savers beside it; see neighbour_savers.h.
#include "neighbour_savers.h"

#include <utility>

#include "session/bus_names.h"
#include "session/saver_windows.h"

// Turns news of bus names and of full-screen windows into lines on stderr. Heard takes the name
// news and passes an owner's news to NameOwner; WindowUp takes the window's program. Both paths
// end in TwoSavers when KnownSaver calls the program a saver, and the sets and flags they share
// keep a repeated event from repeating its line.
void NeighbourSavers::Heard(const NameNews& news)
{
    switch (news.kind) {
    case NameNews::Acquired:
        if (waited_)
            std::fprintf(err_, "tessmir: %s came free: the saver owns it now and serves players' holds\n",
                         news.name.c_str());
        break;
    case NameNews::Lost:
        std::fprintf(err_, "tessmir: the session bus took %s from the saver; players' holds no longer reach it\n",
                     news.name.c_str());
        break;
    case NameNews::Owner: NameOwner(news); break;
    }
}

// The freedesktop name's owner other than us, or a desktop saver's name's.
void NeighbourSavers::NameOwner(const NameNews& news)
{
    // Returning here leaves waited_ as it was, so Acquired can still report that the name came
    // free.
    if (news.pid == 0)
        return; // the name is free
    const std::string program = news.program.empty() ? "a program" : news.program;
    if (news.name != SCREENSAVER_NAME) {
        TwoSavers(program);
        return;
    }
    // Set on every such news, while toldOwner_ lets the line below through only once, even if a
    // different program owns the name later.
    waited_ = true;
    if (!std::exchange(toldOwner_, true))
        std::fprintf(err_,
                     "tessmir: %s (pid %u) owns %s on the session bus: players' holds go to it, not to the "
                     "saver, which waits in the name's queue and serves them the moment it frees\n",
                     program.c_str(), news.pid, SCREENSAVER_NAME);
    if (KnownSaver(news.program) == SaverKind::Saver)
        TwoSavers(program);
}

void NeighbourSavers::WindowUp(const std::string& program)
{
    // Kept before the kind is tested, so a locker is recorded too and an empty name clears the
    // last one.
    darkBy_ = program;
    if (KnownSaver(program) == SaverKind::Saver)
        TwoSavers(program);
}

void NeighbourSavers::TwoSavers(const std::string& program)
{
    // Programs without a name share the entry "a program" and so get one line between them.
    if (!toldTwo_.insert(program).second)
        return;
    std::fprintf(err_,
                 "tessmir: two screen savers run on this desktop, %s and this one: turn one off (orvane(1), "
                 "TWO SAVERS, says how on each desktop); until then this one leaves %s's windows on top and "
                 "never lights a screen it darkened\n",
                 program.c_str(), program.c_str());
}
