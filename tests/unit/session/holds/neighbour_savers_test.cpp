// SPDX-License-Identifier: MIT
// What the saver says of the savers beside it, each thing once.
#include "neighbour_savers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Everything said while `steps` ran.
std::string Said(const std::function<void(NeighbourSavers&)>& steps)
{
    // The stream grows this buffer itself and sets both variables; they are only reliable after a
    // flush or a close.
    char* text = nullptr;
    size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    NeighbourSavers neighbours(err);
    steps(neighbours);
    // Closing comes before reading: it writes out what is still buffered and makes `text` final.
    // The buffer then belongs to the caller, which is why it is copied and freed.
    std::fclose(err);
    std::string said = text;
    std::free(text);
    return said;
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The kind of news, the bus name, the process that owns it and its pid.
const NameNews LIGHT_LOCKER{NameNews::Owner, "org.freedesktop.ScreenSaver", "light-locker", 812};

} // namespace

TEST(NeighbourSavers, TheOwnerOfTheNameIsToldOnceAndTheHandOverToo)
{
    const std::string said = Said([](NeighbourSavers& n) {
        n.Heard(LIGHT_LOCKER);
        n.Heard(LIGHT_LOCKER);
        // No process and pid 0 together mean that nobody owns the name. An owner whose process is
        // merely unknown still has a pid, as in the last test.
        n.Heard(NameNews{NameNews::Owner, "org.freedesktop.ScreenSaver", "", 0}); // freed
        n.Heard(NameNews{NameNews::Acquired, "org.freedesktop.ScreenSaver", "", 0});
    });
    EXPECT_EQ(Count(said, "light-locker (pid 812) owns org.freedesktop.ScreenSaver"), 1) << said;
    EXPECT_EQ(Count(said, "two screen savers run on this desktop, light-locker and this one"), 1) << said;
    EXPECT_EQ(Count(said, "org.freedesktop.ScreenSaver came free: the saver owns it now"), 1) << said;
}

TEST(NeighbourSavers, OwningTheNameFromTheStartSaysNothing)
{
    EXPECT_EQ(Said([](NeighbourSavers& n) {
                  n.Heard(NameNews{NameNews::Acquired, "org.freedesktop.ScreenSaver", "", 0});
                  n.WindowUp("");
              }),
              "");
}

// The name's owner and the window belong to the same program, so the second piece of news must not
// repeat the message.
TEST(NeighbourSavers, ASaversWindowOrNameIsASecondSaverALockerIsNot)
{
    std::string darkBy;
    const std::string said = Said([&darkBy](NeighbourSavers& n) {
        n.Heard(NameNews{NameNews::Owner, "org.mate.ScreenSaver", "mate-screensaver", 900});
        n.WindowUp("mate-screensaver");
        // Read inside the steps because the object lives only as long as Said runs, and before the
        // later windows are reported.
        darkBy = n.DarkBy();
        n.WindowUp("i3lock");
        n.WindowUp("");
    });
    EXPECT_EQ(darkBy, "mate-screensaver");
    EXPECT_EQ(Count(said, "two screen savers run"), 1) << said;
    EXPECT_EQ(Count(said, "i3lock"), 0) << said;
    EXPECT_EQ(Count(said, "orvane(1), TWO SAVERS"), 1) << said;
}

TEST(NeighbourSavers, AnUnknownOwnerIsNamedByItsProcess)
{
    const std::string said = Said([](NeighbourSavers& n) {
        n.Heard(NameNews{NameNews::Owner, "org.freedesktop.ScreenSaver", "", 77});
    });
    EXPECT_EQ(Count(said, "a program (pid 77) owns"), 1) << said;
    // Without a process name there is nothing to tell a saver by, so the owner is reported but not
    // called a second saver.
    EXPECT_EQ(Count(said, "two screen savers"), 0) << said;
}
