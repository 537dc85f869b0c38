// SPDX-License-Identifier: MIT
// The remote verbs against a recording bus: what each asks, prints and
// returns, with and without a running copy; and how the command line reads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "session/command_line.h"
#include "session/remote_saver.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A status with the countdown at `seconds` (-1: never); the rest as given.
RemoteStatus Status(int seconds, bool blanked = false, bool warning = false, std::string input = "")
{
    // Only these four fields are set. Holds, lock, power and the neighbour names keep their
    // defaults, and a test that needs one sets it on the result.
    RemoteStatus status;
    status.seconds = seconds;
    status.blanked = blanked;
    status.warning = warning;
    status.input = std::move(input);
    return status;
}

// Stands in for the bus: each override appends one line to the journal and answers from the public
// fields, so a test sets the fields, runs a verb and compares the whole conversation, order
// included. Three switches fail at three depths: `running` fails Connect, `orvane` fails Serving,
// and `answers` fails the calls that come after those two.
class RecordingRemoteSaver final : public RemoteSaver {
public:
    std::vector<std::string> journal;
    bool running = true;
    // Connect and Serving ignore this switch, so a copy that does not answer is still found and
    // still names its display before the verb's own call fails.
    bool answers = true;
    bool orvane = true; // the owner says which display it watches
    // The display equals RunVerb's default, so a test that is not about displays passes the
    // display check without setting anything. The pid is the one the expected status texts carry.
    RemoteServer server{":0", 4242};
    RemoteStatus status;
    // No value and an empty list are different answers: with no value Monitors() fails, while an
    // empty list makes it succeed and report no monitors.
    std::optional<std::vector<MonitorArea>> monitors; // none: an older copy

    bool Connect() override { return Note("Connect", running); }
    // The server is filled in even when the result is false, so a caller has to go by the return
    // value and not by what it finds in `out`.
    bool Serving(RemoteServer* out) override
    {
        *out = server;
        return Note("Serving", orvane);
    }
    bool SetActive(bool active) override { return Note(active ? "SetActive true" : "SetActive false", answers); }
    // The fixed cookie 5 lets the journal prove that the hold released is the one that was taken:
    // the later entry must read "UnInhibit 5".
    bool Inhibit(const char* application, const char* reason, uint32_t* cookie) override
    {
        *cookie = 5;
        return Note(std::string("Inhibit ") + application + " / " + reason, answers);
    }
    bool UnInhibit(uint32_t cookie) override { return Note("UnInhibit " + std::to_string(cookie), answers); }
    std::string refusal; // none: it locks
    // There are two ways to fail. With a refusal set, the result is false and the reason goes out;
    // with `answers` false and no refusal, the result is false and the reason is empty. The tests
    // expect a different message for each.
    bool Lock(std::string* out) override
    {
        *out = refusal;
        return Note("Lock", answers && refusal.empty());
    }
    bool Status(RemoteStatus* out) override
    {
        *out = status;
        return Note("Status", answers);
    }
    // `out` is left untouched when there is no list, unlike Status(), which fills its result even
    // when it then reports failure.
    bool Monitors(std::vector<MonitorArea>* out) override
    {
        if (monitors)
            *out = *monitors;
        return Note("Monitors", answers && monitors.has_value());
    }
    // Records the wait without sleeping, so the case that holds for 30 seconds finishes at once.
    void Wait(int seconds) override { journal.push_back("Wait " + std::to_string(seconds)); }

private:
    // Passes the result through, so an override can record the call and return its answer in one
    // statement. The entry is written for failed calls too, which lets the journal show where a
    // verb gave up.
    bool Note(std::string entry, bool result)
    {
        journal.push_back(std::move(entry));
        return result;
    }
};

// What a user would see of one run: the exit status and the two output streams, kept apart so that
// a test can require one of them to be empty.
struct Printed {
    int status;
    std::string out, err;
};

// Runs one verb as the program would, but with both streams going to memory. The saver is taken by
// reference because the tests read its journal afterwards, and some run it again with changed
// fields.
Printed RunVerb(RemoteVerb verb, int seconds, bool json, RecordingRemoteSaver& saver, const std::string& display = ":0")
{
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    const int status = RunRemoteVerb(verb, seconds, json, display, saver, out, err);
    // open_memstream guarantees the buffer pointer and size only after a flush or close, so both
    // streams are closed before the texts are read.
    std::fclose(out);
    std::fclose(err);
    // Copies the texts into strings first; the buffers are malloc'd and belong to the caller, so
    // they are freed only after this.
    Printed printed{status, outText, errText};
    std::free(outText);
    std::free(errText);
    return printed;
}

TEST(RemoteVerbs, EachVerbAsksTheRunningCopy)
{
    struct Case {
        RemoteVerb verb;
        int seconds;
        std::vector<std::string> journal;
    };
    // Every verb connects and learns who is serving before it acts. Inhibit must keep its hold for
    // the whole wait, so the release comes last, and Status asks for the monitors in a separate
    // call after the status itself.
    const Case cases[] = {
        {RemoteVerb::Blank, 0, {"Connect", "Serving", "SetActive true"}},
        {RemoteVerb::Wake, 0, {"Connect", "Serving", "SetActive false"}},
        {RemoteVerb::Lock, 0, {"Connect", "Serving", "Lock"}},
        {RemoteVerb::Inhibit,
         30,
         {"Connect", "Serving", "Inhibit orvane --inhibit / held from the command line", "Wait 30", "UnInhibit 5"}},
        {RemoteVerb::Status, 0, {"Connect", "Serving", "Status", "Monitors"}},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, since the journal only grows and is compared whole.
        RecordingRemoteSaver saver;
        const Printed printed = RunVerb(c.verb, c.seconds, false, saver);
        EXPECT_EQ(printed.status, 0);
        EXPECT_EQ(saver.journal, c.journal);
        EXPECT_EQ(printed.err, "");
    }
}

TEST(RemoteVerbs, ALockRefusedForWantOfALockerIsExitOneWithItsReason)
{
    RecordingRemoteSaver saver;
    // The reason must reach the error stream word for word, between the "not locked" prefix and
    // the newline.
    saver.refusal = "no screen locker is installed; install xsecurelock, i3lock or slock, or set [System] LockCommand";
    const Printed printed = RunVerb(RemoteVerb::Lock, 0, false, saver);
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.err, "orvane: not locked: " + saver.refusal + "\n");
    EXPECT_EQ(printed.out, "");
}

TEST(RemoteVerbs, NoRunningCopyOrNoAnswerIsExitOneWithAMessage)
{
    // The 5 seconds passed below matter to Inhibit alone; the other verbs take no duration.
    for (RemoteVerb verb :
         {RemoteVerb::Blank, RemoteVerb::Wake, RemoteVerb::Lock, RemoteVerb::Inhibit, RemoteVerb::Status}) {
        RecordingRemoteSaver absent;
        absent.running = false;
        const Printed none = RunVerb(verb, 5, false, absent);
        EXPECT_EQ(none.status, 1);
        // Nothing may be asked after a failed connection, so the journal stops at its first entry.
        EXPECT_THAT(absent.journal, ElementsAre("Connect"));
        EXPECT_EQ(none.err, "orvane: no running orvane serves the screen saver on this session bus\n");
        EXPECT_EQ(none.out, "");

        RecordingRemoteSaver stranger; // another program owns the name
        stranger.orvane = false;
        const Printed foreign = RunVerb(verb, 5, false, stranger);
        EXPECT_EQ(foreign.status, 1);
        EXPECT_THAT(stranger.journal, ElementsAre("Connect", "Serving"));
        // A stranger owning the name has to read the same as no copy at all; only the journal, one
        // call longer, tells the two apart.
        EXPECT_EQ(foreign.err, none.err);

        RecordingRemoteSaver mute;
        mute.answers = false;
        const Printed silent = RunVerb(verb, 5, false, mute);
        EXPECT_EQ(silent.status, 1);
        EXPECT_EQ(silent.err, "orvane: the screen saver did not answer\n");
    }
}

TEST(RemoteVerbs, StatusAsTextAndAsJson)
{
    RecordingRemoteSaver saver;
    saver.status = Status(42);
    // The second hold has no process name: the text shows "?" for it and the JSON an empty string.
    // The quotes in the first reason stay as they are in the text and are escaped in the JSON. As
    // there are holds, the countdown line also ends in "(held)".
    saver.status.holds = {{"dbus", "mpv", "Playing \"video\"", "mpv", 12, false}, {"fullscreen", "vlc", "full", "", 0, false}};
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, false, saver).out,
              "served by: pid 4242 on display :0\nscreen: lit\nblanks in: 42 s (held)\nholds: 2\n"
              "  dbus\tmpv\tPlaying \"video\"\tmpv\t12 s\n  fullscreen\tvlc\tfull\t?\t0 s\n");
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, true, saver).out,
              "{\"display\": \":0\", \"pid\": 4242, \"lock\": \"\", \"blanked\": false, \"seconds_until_blank\": 42, "
              "\"warning_seconds_left\": -1, \"holds\": [{\"source\": \"dbus\", \"application\": \"mpv\", \"reason\": "
              "\"Playing \\\"video\\\"\", \"process\": \"mpv\", \"age_seconds\": 12, \"ignored\": false}, "
              "{\"source\": \"fullscreen\", \"application\": \"vlc\", \"reason\": \"full\", \"process\": \"\", "
              "\"age_seconds\": 0, \"ignored\": false}]}\n");
    // The new status replaces the old one whole, so the two holds are gone. A countdown of -1
    // reads "never" in the text and stays -1 in the JSON.
    saver.status = Status(-1, true);
    // The text has a lock line only when this is set, whereas the JSON carries the key in both
    // cases, empty in the earlier one.
    saver.status.lock = "locked by 'i3lock -n' (pid 9)";
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, false, saver).out,
              "served by: pid 4242 on display :0\nlock: locked by 'i3lock -n' (pid 9)\nscreen: blanked\n"
              "blanks in: never\nholds: 0\n");
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, true, saver).out,
              "{\"display\": \":0\", \"pid\": 4242, \"lock\": \"locked by 'i3lock -n' (pid 9)\", \"blanked\": true, "
              "\"seconds_until_blank\": -1, \"warning_seconds_left\": -1, \"holds\": []}\n");
}

// The warning before the blank lasts until the blank: its seconds left are
// the countdown's; a copy that tells no warning, or a dark screen, shows none.
TEST(RemoteVerbs, StatusShowsTheWarningAndItsSecondsLeft)
{
    // Both strings are fragments looked for in the output. A fragment running from the countdown
    // straight on to "holds" proves that no warning line stands between them.
    struct Case {
        RemoteStatus status;
        const char* text;
        const char* json;
    };
    const std::vector<Case> warningCases = {
        {Status(7, false, true), "blanks in: 7 s\nwarning: 7 s left\n",
         "\"warning_seconds_left\": 7"},
        {Status(7), "blanks in: 7 s\nholds", "\"warning_seconds_left\": -1"},
        {Status(-1, true, true), "blanks in: never\nholds", "\"warning_seconds_left\": -1"},
    };
    for (const Case& c : warningCases) {
        RecordingRemoteSaver saver;
        saver.status = c.status;
        EXPECT_THAT(RunVerb(RemoteVerb::Status, 0, false, saver).out, HasSubstr(c.text));
        EXPECT_THAT(RunVerb(RemoteVerb::Status, 0, true, saver).out, HasSubstr(c.json));
    }
}

// The monitors follow the countdown as xrandr writes them; a copy that does
// not answer Monitors() (an older one still running) still tells the rest.
TEST(RemoteVerbs, StatusNamesTheMonitorsTheCopySees)
{
    RecordingRemoteSaver saver;
    saver.status = Status(42);
    // The fields are name, x, y, width and height, but the text puts the size first: 1024, 0, 800,
    // 600 becomes 800x600+1024+0.
    saver.monitors = {{"DUMMY0", 0, 0, 1024, 768}, {"DUMMY1", 1024, 0, 800, 600}};
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, false, saver).out,
              "served by: pid 4242 on display :0\nscreen: lit\nblanks in: 42 s\n"
              "monitors: DUMMY0 1024x768+0+0, DUMMY1 800x600+1024+0\nholds: 0\n");
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, true, saver).out,
              "{\"display\": \":0\", \"pid\": 4242, \"lock\": \"\", \"blanked\": false, \"seconds_until_blank\": 42, "
              "\"warning_seconds_left\": -1, \"holds\": [], \"monitors\": [{\"name\": \"DUMMY0\", \"x\": 0, \"y\": 0, "
              "\"width\": 1024, \"height\": 768}, "
              "{\"name\": \"DUMMY1\", \"x\": 1024, \"y\": 0, \"width\": 800, \"height\": 600}]}\n");
    saver.monitors = std::vector<MonitorArea>{{"screen", 0, 0, 1024, 768}};
    EXPECT_EQ(
        RunVerb(RemoteVerb::Status, 0, false, saver).out,
        "served by: pid 4242 on display :0\nscreen: lit\nblanks in: 42 s\nmonitors: screen 1024x768+0+0\nholds: 0\n");
    // Back to a copy that fails Monitors(). That failure must not fail the verb: the exit status
    // stays 0 and only the monitors line goes.
    saver.monitors.reset();
    const Printed older = RunVerb(RemoteVerb::Status, 0, false, saver);
    EXPECT_EQ(older.status, 0);
    EXPECT_EQ(older.out, "served by: pid 4242 on display :0\nscreen: lit\nblanks in: 42 s\nholds: 0\n");
}

// Where the hook's input comes from: X's input listener, or a Wayland
// compositor's idle protocol; a copy that does not say leaves the line out.
// The compositor's copy sees no X monitors: no line for none.
TEST(RemoteVerbs, StatusSaysWhereTheInputComesFrom)
{
    RecordingRemoteSaver saver;
    saver.status = Status(42, false, false, "wayland, org_kde_kwin_idle");
    // An empty list, not a missing one: the text has no monitors line, but the JSON still has the
    // key with an empty array.
    saver.monitors = std::vector<MonitorArea>{};
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, false, saver).out,
              "served by: pid 4242 on display :0\ninput: wayland, org_kde_kwin_idle\nscreen: lit\nblanks in: 42 s\n"
              "holds: 0\n");
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, true, saver).out,
              "{\"display\": \":0\", \"pid\": 4242, \"lock\": \"\", \"blanked\": false, \"seconds_until_blank\": 42, "
              "\"warning_seconds_left\": -1, \"holds\": [], \"input\": \"wayland, org_kde_kwin_idle\", \"monitors\": []}\n");
}

// The power source shows only where a battery setting asks it to be followed.
TEST(RemoteVerbs, StatusSaysThePowerSourceWhenItIsFollowed)
{
    RecordingRemoteSaver saver;
    saver.status = Status(42, false, false, "x11");
    // The text is printed as given, after the input line and before the screen line.
    saver.status.power = "battery: delay 60 s";
    saver.monitors = std::vector<MonitorArea>{};
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, false, saver).out,
              "served by: pid 4242 on display :0\ninput: x11\npower: battery: delay 60 s\nscreen: lit\n"
              "blanks in: 42 s\nholds: 0\n");
    EXPECT_EQ(RunVerb(RemoteVerb::Status, 0, true, saver).out,
              "{\"display\": \":0\", \"pid\": 4242, \"lock\": \"\", \"blanked\": false, \"seconds_until_blank\": 42, "
              "\"warning_seconds_left\": -1, \"holds\": [], \"input\": \"x11\", \"power\": \"battery: delay 60 s\", "
              "\"monitors\": []}\n");
}

// Two displays can share one session bus, and the name has one owner: a verb
// acts only when that owner watches the display asked about.
TEST(RemoteVerbs, OnlyTheCopyOfTheDisplayAskedAnswers)
{
    struct Case {
        const char* asked;
        const char* watched;
        bool answers;
    };
    // The screen number after the dot does not count, and "unix:0" is the same as ":0". An empty
    // request accepts whichever display is watched. Display numbers are compared whole, so ":10"
    // is not ":1", and a named host must match as well: "host:0" is not ":0".
    const Case cases[] = {
        {":0", ":0", true},         {":0.0", ":0", true},     {":0", ":0.1", true},
        {"unix:0", ":0", true},     {"", ":7", true},         {":1", ":0", false},
        {":10", ":1", false},       {"host:0", ":0", false},  {"host:3.0", "host:3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + " against " + c.watched);
        // One verb that changes something and one that only reports, since both must respect the
        // display.
        for (RemoteVerb verb : {RemoteVerb::Blank, RemoteVerb::Status}) {
            RecordingRemoteSaver saver;
            saver.server.display = c.watched;
            const Printed printed = RunVerb(verb, 0, false, saver, c.asked);
            EXPECT_EQ(printed.status, c.answers ? 0 : 1);
            const size_t asked = verb == RemoteVerb::Status ? 4u : 3u; // Status asks for the monitors too
            // A refused verb stops after Connect and Serving, which makes 2 entries; it must not
            // touch a copy that watches another display.
            EXPECT_EQ(saver.journal.size(), c.answers ? asked : 2u);
            if (!c.answers) {
                EXPECT_EQ(printed.err, std::string("orvane: no running orvane serves the screen saver of display ") +
                                           c.asked + " (the copy on this session bus watches " + c.watched + ")\n");
            }
        }
    }
}

TEST(RemoteVerbs, TheCommandLineReadsThem)
{
    // For a misuse only `action` and `problem` are compared; the verb, seconds and json in those
    // rows are fillers.
    struct Case {
        std::vector<const char*> arguments;
        CommandAction action;
        RemoteVerb verb;
        int seconds;
        bool json;
        const char* problem;
    };
    // A duration must be a whole positive number that fits: "0", "5x" with its trailing letter and
    // the eleven-digit value are all refused. "--json" may stand on either side of "--status" but
    // goes with no other verb, and two verbs together are a misuse.
    const Case cases[] = {
        {{"--blank"}, CommandAction::Remote, RemoteVerb::Blank, 0, false, ""},
        {{"--wake", "-display", ":3"}, CommandAction::Remote, RemoteVerb::Wake, 0, false, ""},
        {{"--inhibit", "90"}, CommandAction::Remote, RemoteVerb::Inhibit, 90, false, ""},
        {{"--status", "--json"}, CommandAction::Remote, RemoteVerb::Status, 0, true, ""},
        {{"--json", "--status"}, CommandAction::Remote, RemoteVerb::Status, 0, true, ""},
        {{"--inhibit"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "needs a number of seconds"},
        {{"--inhibit", "0"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "needs a number of seconds"},
        {{"--inhibit", "5x"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "needs a number of seconds"},
        {{"--inhibit", "99999999999"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "needs a number"},
        {{"--json"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "'--json' goes with '--status'"},
        {{"--blank", "--json"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "goes with '--status'"},
        {{"--blank", "--wake"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "only one of"},
        {{"--lock"}, CommandAction::Remote, RemoteVerb::Lock, 0, false, ""},
        {{"--lock", "--blank"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "only one of"},
        {{"-blank"}, CommandAction::Misuse, RemoteVerb::Status, 0, false, "unknown option '-blank'"},
    };
    for (const Case& c : cases) {
        // The parser expects the program's name first, as main() receives it, so the case's
        // arguments follow it.
        std::vector<const char*> argv{"orvane"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(c.arguments.front());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action);
        if (c.action == CommandAction::Remote) {
            EXPECT_EQ(line.verb, c.verb);
            EXPECT_EQ(line.seconds, c.seconds);
            EXPECT_EQ(line.json, c.json);
        } else {
            EXPECT_THAT(line.problem, ::testing::HasSubstr(c.problem));
        }
    }
}

} // namespace

// Another program owns the freedesktop name, or another saver's window
// darkens the screen: the status says so; orvane's own blank goes before it.
TEST(RemoteVerbs, StatusNamesTheNeighbours)
{
    // `shown` says whether `line` must be in the text or must be missing from it, so one check
    // serves both kinds of row.
    struct Case {
        std::string owner, darkBy;
        bool blanked;
        std::string line;
        bool shown;
    };
    // "nobody" is an ordinary owner text here and is printed like any other; only an empty owner
    // drops the line. The last two rows differ in `blanked` alone: when it is set, the screen line
    // says "blanked" and does not name the other saver.
    const Case cases[] = {
        {"light-locker (pid 812)", "", false,
         "org.freedesktop.ScreenSaver: owned by light-locker (pid 812), not orvane\n", true},
        {"nobody", "", false, "org.freedesktop.ScreenSaver: owned by nobody, not orvane\n", true},
        {"", "", false, "org.freedesktop.ScreenSaver", false},
        {"", "mate-screensaver", false, "screen: dark by mate-screensaver\n", true},
        {"", "mate-screensaver", true, "screen: blanked\n", true},
    };
    for (const Case& c : cases) {
        RecordingRemoteSaver saver;
        saver.status.screensaverOwner = c.owner;
        saver.status.darkBy = c.darkBy;
        saver.status.blanked = c.blanked;
        const Printed printed = RunVerb(RemoteVerb::Status, 0, false, saver);
        EXPECT_EQ(printed.out.find(c.line) != std::string::npos, c.shown) << printed.out;
        const Printed json = RunVerb(RemoteVerb::Status, 0, true, saver);
        // Each key is expected only when its value is not empty. The JSON does not follow the
        // text's precedence: in the last row the text says just "blanked", yet "dark_by" must
        // still be there.
        EXPECT_EQ(json.out.find("\"screensaver_owner\": \"" + c.owner + "\"") != std::string::npos, !c.owner.empty());
        EXPECT_EQ(json.out.find("\"dark_by\": \"" + c.darkBy + "\"") != std::string::npos, !c.darkBy.empty());
    }
}
