// SPDX-License-Identifier: MIT
// Which locker each kind of session runs, from its setting or the lockers
// installed, and the plain refusal when there is none.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session/locker_choice.h"

namespace {

// Runs ChooseLocker over a table of sessions, each row giving the two settings and the installed
// programs, and compares the command, refusal, complaint and named flag of the result. Installed
// programs come from a lambda over the row's set, so no row depends on the machine it runs on. A
// second test gives LockerProgram command lines with prefixes to see past.
struct Case {
    const char* name;
    bool wayland;
    const char* lockCommand;
    const char* waylandLockCommand;
    std::set<std::string> installed; // first words
    const char* command;
    const char* refusal;
    // Set when a setting names an X locker in a Wayland session. It can stand beside a command,
    // when swaylock takes over, or equal the refusal, when nothing does.
    const char* wrong;
};

// These texts are compared whole, so a change of wording in the chooser has to be made here too.
constexpr const char* NO_X = "no screen locker is installed; install xsecurelock, i3lock or slock, or set [System] "
                             "LockCommand";
constexpr const char* NO_WAYLAND = "no Wayland screen locker is installed; install swaylock or set [System] "
                                   "WaylandLockCommand";
constexpr const char* I3_ON_WAYLAND = "i3lock cannot lock a Wayland session; set [System] WaylandLockCommand or "
                                      "install swaylock";

TEST(LockerChoice, EachSessionTakesItsSettingOrTheFirstInstalledThatSuitsItOrRefuses)
{
    // The order inside a row's installed set means nothing, since it is only asked for membership:
    // with slock and xsecurelock both there, xsecurelock must win by the chooser's own preference.
    const Case cases[] = {
        {"X: the setting", false, "i3lock -n -c 000000", "", {"xsecurelock"}, "i3lock -n -c 000000", "", ""},
        {"X: the first installed", false, "", "", {"i3lock", "slock"}, "i3lock -n", "", ""},
        {"X: xsecurelock first", false, "", "", {"slock", "xsecurelock"}, "xsecurelock", "", ""},
        {"X: a Wayland locker is never the default", false, "", "", {"swaylock"}, "", NO_X, ""},
        {"X: none", false, "", "", {}, "", NO_X, ""},
        {"X: WaylandLockCommand is not read", false, "", "swaylock -f", {}, "", NO_X, ""},
        {"Wayland: its own setting", true, "i3lock -n", "swaylock -c 102030", {}, "swaylock -c 102030", "", ""},
        {"Wayland: swaylock installed", true, "", "", {"swaylock", "i3lock"}, "swaylock", "", ""},
        {"Wayland: an X locker is never the default", true, "", "", {"i3lock", "xsecurelock"}, "", NO_WAYLAND, ""},
        {"Wayland: LockCommand's X locker, swaylock instead",
         true,
         "i3lock -n",
         "",
         {"swaylock"},
         "swaylock",
         "",
         I3_ON_WAYLAND},
        {"Wayland: LockCommand's X locker, none instead", true, "i3lock -n", "", {}, "", I3_ON_WAYLAND, I3_ON_WAYLAND},
        {"Wayland: an X locker past env",
         true,
         "env -u WAYLAND_DISPLAY /usr/bin/i3lock -n",
         "",
         {},
         "",
         I3_ON_WAYLAND,
         I3_ON_WAYLAND},
        {"Wayland: an X locker in its own setting",
         true,
         "",
         "FOO=1 exec i3lock",
         {"swaylock"},
         "swaylock",
         "",
         I3_ON_WAYLAND},
        {"Wayland: LockCommand naming a Wayland locker",
         true,
         "swaylock -f -c 000000",
         "",
         {},
         "swaylock -f -c 000000",
         "",
         ""},
        {"Wayland: none", true, "", "", {}, "", NO_WAYLAND, ""},
    };
    for (const Case& c : cases) {
        // The chooser may ask with arguments, so the lambda cuts at the first space: "i3lock -n"
        // is looked up as "i3lock", and a command without a space is taken whole.
        const LockerChoice choice = ChooseLocker(
            c.wayland, c.lockCommand, c.waylandLockCommand,
            [&](const std::string& command) { return c.installed.count(command.substr(0, command.find(' '))) > 0; });
        EXPECT_EQ(choice.command, c.command) << c.name;
        EXPECT_EQ(choice.refusal, c.refusal) << c.name;
        EXPECT_EQ(choice.wrong, c.wrong) << c.name;
        // True once either setting is non-empty, even one this session does not read: the X row
        // with only "swaylock -f" is refused, yet still counts as named.
        EXPECT_EQ(choice.named, *c.lockCommand || *c.waylandLockCommand) << c.name;
    }
}

TEST(LockerChoice, TheProgramIsFoundPastEnvItsOptionsAndAssignments)
{
    EXPECT_EQ(LockerProgram("i3lock -n"), "i3lock");
    EXPECT_EQ(LockerProgram("  /usr/bin/xsecurelock"), "xsecurelock");
    EXPECT_EQ(LockerProgram("env -u WAYLAND_DISPLAY i3lock -n"), "i3lock");
    // -i stands alone, --unset takes X with it and A=b is an assignment, which leaves slock.
    EXPECT_EQ(LockerProgram("/usr/bin/env -i --unset X A=b slock"), "slock");
    EXPECT_EQ(LockerProgram("XSECURELOCK_SAVER=saver_blank exec xsecurelock"), "xsecurelock");
    // Only the whole word env is a prefix; a name that merely begins with it is the program.
    EXPECT_EQ(LockerProgram("envy --x"), "envy");
    EXPECT_EQ(LockerProgram("sh"), "sh");
}

} // namespace
