// SPDX-License-Identifier: MIT
// The screen saver service against a recording bus and countdown: the
// methods' replies, the holds and what they do to the countdown, callers
// leaving the bus, and ActiveChanged.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <regex>
#include <sstream>

#include "hold_list.h"
#include "recording_session_bus.h"
#include "screensaver_service.h"
#include "session/bus_interfaces.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

struct ServiceFixture : ::testing::Test {
    ServiceJournal journal;
    RecordingSessionBus bus{journal};
    RecordingSaverControl saver{journal};
    RecordingLockControl lock{journal};
    std::vector<MonitorArea> monitors{{"DUMMY0", 0, 0, 1024, 768}};
    bool warning = false;
    // Both callbacks read the fixture's members when they are called, so a test can change
    // `monitors` or `warning` after the service is built.
    ScreenSaverService service{bus, saver, lock, ":5", [this] { return monitors; }, [this] { return warning; }};

    // Sends one method call at the fixture's current `path` and `now`. The service ends a call
    // with a look at the holds, so while one keeps a lit screen lit, a "key" follows the reply,
    // even that of a mere question such as Status.
    void Call(const std::string& member, std::vector<std::string> strings = {}, uint32_t number = 0,
              bool flag = false, const std::string& sender = ":1.7", const char* interface = SCREENSAVER_INTERFACE)
    {
        BusCall call;
        call.sender = sender;
        call.path = path;
        call.interface = interface;
        call.member = member;
        call.strings = std::move(strings);
        call.number = number;
        call.flag = flag;
        service.Handle(call, now);
    }
    // A call with a sender and nothing else is how the service is told that this sender has left
    // the bus.
    void Leaves(const std::string& sender)
    {
        BusCall gone;
        gone.sender = sender;
        service.Handle(gone, now);
    }
    // The list replaces the one given before, so a Look without arguments says that the server's
    // holds have ended. Holds taken over the bus are not touched by it.
    void Look(std::vector<Hold> server = {}) { service.Look(std::move(server), now); }
    // Empties the journal as it reads it, so each expectation covers only what happened since the
    // last Take.
    std::vector<std::string> Take() { return std::exchange(journal.entries, {}); }
    // The service's clock in seconds. It moves only when a test moves it.
    int64_t now = 100;
    std::string path = SCREENSAVER_PATH;
};

TEST_F(ServiceFixture, InhibitGivesDistinctNonZeroCookiesAndHoldsUntilTheLastIsGivenBack)
{
    Call("Inhibit", {"mpv", "Playing video"});
    Call("Inhibit", {"firefox", "video"});
    EXPECT_THAT(Take(), ElementsAre("Inhibit -> 1", "key", "Inhibit -> 2", "key"));
    // A key puts the countdown back to its full 6, so it has to be lowered first for the refill to
    // show.
    saver.state.countdown = 5; // the tick of the countdown
    Look();
    EXPECT_THAT(Take(), ElementsAre("key"));
    EXPECT_EQ(saver.state.countdown, 6);
    // The key after this reply comes from the second hold, which still stands; the key after the
    // next one is the closing key.
    Call("UnInhibit", {}, 1);
    // One more key when the last hold goes, then none.
    Call("UnInhibit", {}, 2);
    // Adds nothing to the journal: the closing key was already given within the UnInhibit call.
    Look();
    EXPECT_THAT(Take(), ElementsAre("UnInhibit -> ()", "key", "UnInhibit -> ()", "key"));
}

// An unknown cookie gets the same empty reply as a good one, not an error. The keys that go on and
// the "1 holds" of the status show that mpv's hold survived both calls; 0 is tried as well because
// it is never given out.
TEST_F(ServiceFixture, AnUnknownCookieChangesNothing)
{
    Call("Inhibit", {"mpv", "Playing video"});
    Take();
    Call("UnInhibit", {}, 99);
    Call("UnInhibit", {}, 0);
    Call("Status", {}, 0, false, ":1.9", ORVANE_INTERFACE);
    EXPECT_THAT(Take(), ElementsAre("UnInhibit -> ()", "key", "UnInhibit -> ()", "key", "Status -> lit 6 s, 1 holds",
                                    "key"));
}

TEST_F(ServiceFixture, ACallerThatLeavesTheBusLosesItsHoldsOnly)
{
    Call("Inhibit", {"mpv", "video"}, 0, false, ":1.7");
    Call("Inhibit", {"talk", "slides"}, 0, false, ":1.8");
    // Status is asked next because it passes the list of holds to the bus, where the test can read
    // which one is left.
    Leaves(":1.7");
    Call("Status", {}, 0, false, ":1.9", ORVANE_INTERFACE);
    ASSERT_EQ(bus.lastHolds.size(), 1u);
    EXPECT_EQ(bus.lastHolds[0].application, "talk");
    Leaves(":1.8");
    // Throws away the closing key of the last hold, so that the Look below shows whether any more
    // follow.
    Take();
    Look();
    EXPECT_THAT(Take(), IsEmpty());
}

// A key would light the screen, so none is sent while it is dark: not by the Look under the hold,
// and not as the closing key when the hold is given back. Only the reply to UnInhibit is recorded
// after the blank.
TEST_F(ServiceFixture, ADarkScreenStaysDarkWhileHeldAndTheHoldsEndWithoutLightingIt)
{
    Call("Inhibit", {"mpv", "video"});
    Call("SetActive", {}, 0, true);
    Look();
    Call("UnInhibit", {}, 1);
    Look();
    EXPECT_THAT(Take(), ElementsAre("Inhibit -> 1", "key", "blank", "SetActive -> true", "ActiveChanged true",
                                    "UnInhibit -> ()"));
    EXPECT_TRUE(saver.state.blanked);
}

TEST_F(ServiceFixture, ActiveMethodsAndSignals)
{
    Call("GetActive");
    Call("SetActive", {}, 0, true);
    // Seven seconds pass while the screen is dark, which is the 7 that GetActiveTime gives. Once
    // it is lit again the answer is 0.
    now += 7;
    Call("GetActive");
    Call("GetActiveTime");
    Call("SetActive", {}, 0, false);
    Call("GetActiveTime");
    // Idle time is what has run off the countdown: of the full 6, 2 are left, so the answer is 4.
    saver.state.countdown = 2;
    Call("GetSessionIdleTime");
    Call("SimulateUserActivity");
    Call("Lock");
    // SetActive answers true for both values of its flag: the reply says that the call was done,
    // not what the state is. ActiveChanged follows the reply because it is sent by the look that
    // ends the call.
    EXPECT_THAT(Take(),
                ElementsAre("GetActive -> false", "blank", "SetActive -> true", "ActiveChanged true",
                            "GetActive -> true", "GetActiveTime -> 7", "key", "SetActive -> true",
                            "ActiveChanged false", "GetActiveTime -> 0", "GetSessionIdleTime -> 4", "key",
                            "SimulateUserActivity -> ()", "lock", "Lock -> ()"));
}

TEST_F(ServiceFixture, ALockWithoutALockerIsAnErrorNeverASilentBlank)
{
    // The lock is still tried, hence "lock" in the journal. Its refusal then becomes the error
    // reply, and no "blank" is recorded.
    lock.refusal = "no screen locker is installed";
    Call("Lock");
    EXPECT_THAT(Take(), ElementsAre("lock", "Lock -> error org.orvane.Saver.Error.NoLocker"));
}

TEST_F(ServiceFixture, BlanksAndRestoresOfTheLibraryAreSignalledAtTheNextLook)
{
    saver.state.blanked = true; // the countdown ran out
    Look();
    // Nothing has changed since the last look, so the signal is not sent again: the service
    // compares the state with the one it last signalled.
    Look();
    saver.state.blanked = false; // a key
    Look();
    EXPECT_THAT(Take(), ElementsAre("ActiveChanged true", "ActiveChanged false"));
}

// The hold thread sleeps but while a hold keeps a lit screen lit: only then
// is a key due every second.
TEST_F(ServiceFixture, OnlyAHoldOverALitScreenNeedsTheSecondTick)
{
    EXPECT_FALSE(service.Feeding());
    Call("Inhibit", {"mpv", "video"});
    EXPECT_TRUE(service.Feeding());
    saver.state.blanked = true; // the top-right corner
    Look();
    // The hold itself stays. After the key and the next look, Feeding is true again without a new
    // Inhibit.
    EXPECT_FALSE(service.Feeding());
    saver.state.blanked = false; // a key
    Look();
    EXPECT_TRUE(service.Feeding());
    Call("UnInhibit", {}, 1);
    EXPECT_FALSE(service.Feeding());
}

TEST_F(ServiceFixture, TheServersHoldsHoldAndTheStatusListsThem)
{
    Look({Hold{0, "fullscreen", "mpv", "full-screen window", ""}});
    // One source of hold takes over from the other with no gap, so this is an ordinary key and not
    // a closing one.
    Look({Hold{0, "x-suspend", "X client 0x400000", "XScreenSaverSuspend", ""}});
    // The first empty look gives the closing key, the third in the journal, and the second gives
    // none.
    Look();
    Look();
    EXPECT_THAT(Take(), ElementsAre("key", "key", "key"));
    // With the countdown switched off there are no seconds left to report, and the status gives -1
    // in their place.
    saver.state.enabled = false;
    Call("Status", {}, 0, false, ":1.9", ORVANE_INTERFACE);
    EXPECT_THAT(Take(), ElementsAre("Status -> lit -1 s, 0 holds"));
}

// The remote verbs ask which display a copy watches before they act, and
// --status how the lock stands and where the input comes from: only orvane's
// interface answers them.
TEST_F(ServiceFixture, DisplayLockStateAndInputAnswerOnOrvanesInterfaceOnly)
{
    lock.state = "locked by i3lock -n (pid 77)";
    // Both object paths must answer alike. On each, the same names asked on the screen saver
    // interface must be refused, since that interface does not offer them.
    for (const char* object : SCREENSAVER_PATHS) {
        path = object;
        Call("Display", {}, 0, false, ":1.9", ORVANE_INTERFACE);
        Call("LockState", {}, 0, false, ":1.9", ORVANE_INTERFACE);
        Call("Display", {}, 0, false, ":1.9", SCREENSAVER_INTERFACE);
        Call("LockState", {}, 0, false, ":1.9", SCREENSAVER_INTERFACE);
        Call("Input", {}, 0, false, ":1.9", ORVANE_INTERFACE);
        Call("Input", {}, 0, false, ":1.9", SCREENSAVER_INTERFACE);
        EXPECT_THAT(Take(),
                    ElementsAre("Display -> :5", "LockState -> locked by i3lock -n (pid 77)",
                                "Display -> error org.freedesktop.DBus.Error.UnknownMethod",
                                "LockState -> error org.freedesktop.DBus.Error.UnknownMethod", "Input -> x11",
                                "Input -> error org.freedesktop.DBus.Error.UnknownMethod"))
            << object;
    }
}

// --status names the monitors the copy sees, as they are when it is asked.
TEST_F(ServiceFixture, MonitorsAreReadWhenAskedOnOrvanesInterfaceOnly)
{
    Call("Monitors", {}, 0, false, ":1.9", ORVANE_INTERFACE);
    // Added after the service was built and after it had answered once, so a list kept from either
    // moment would miss it. The reply gives width, height and then position: 800x600+1024+168.
    monitors.push_back({"DUMMY1", 1024, 168, 800, 600});
    Call("Monitors", {}, 0, false, ":1.9", ORVANE_INTERFACE);
    Call("Monitors", {}, 0, false, ":1.9", SCREENSAVER_INTERFACE);
    EXPECT_THAT(Take(),
                ElementsAre("Monitors -> DUMMY0 1024x768+0+0",
                            "Monitors -> DUMMY0 1024x768+0+0 DUMMY1 800x600+1024+168",
                            "Monitors -> error org.freedesktop.DBus.Error.UnknownMethod"));
}

// The warning before the blank is not the blank: GetActive stays false while
// it runs, and only orvane's interface tells it.
TEST_F(ServiceFixture, TheWarningIsToldOnOrvanesInterfaceAndIsNotActive)
{
    // The countdown is the same in both rounds while the answer to Warning changes, so the answer
    // has to come from the callback and not from the seconds left.
    saver.state.countdown = 3;
    for (bool running : {false, true}) {
        warning = running;
        Call("Warning", {}, 0, false, ":1.9", ORVANE_INTERFACE);
        Call("GetActive");
        Call("Warning", {}, 0, false, ":1.9", SCREENSAVER_INTERFACE);
        EXPECT_THAT(Take(),
                    ElementsAre(std::string("Warning -> ") + (running ? "true" : "false"), "GetActive -> false",
                                "Warning -> error org.freedesktop.DBus.Error.UnknownMethod"));
    }
}

// xdg-screensaver switches both off: the saver's switch holds the countdown,
// DPMS's only keeps the monitors on, and the status lists both.
TEST_F(ServiceFixture, TheServersSaverSwitchedOffHoldsAndDpmsOffIsOnlyListed)
{
    const Hold saverOff{0, "x-saver-off", "X client 0x600000", "SetScreenSaver timeout 0 (xset s off)", ""};
    const Hold dpmsOff{0, DPMS_OFF_SOURCE, "X client 0x600000", "DPMS Disable (xset -dpms)", ""};
    // DPMS switched off is listed but does not count as holding: this look gives no key.
    Look({dpmsOff});
    EXPECT_FALSE(service.Feeding());
    Look({saverOff, dpmsOff});
    EXPECT_TRUE(service.Feeding());
    Call("Status", {}, 0, false, ":1.9", ORVANE_INTERFACE);
    ASSERT_EQ(bus.lastHolds.size(), 2u);
    EXPECT_EQ(bus.lastHolds[0].source, "x-saver-off");
    EXPECT_EQ(bus.lastHolds[1].source, DPMS_OFF_SOURCE);
    // The saver's switch is back on, so this look gives the closing key although the DPMS entry is
    // still listed. The next look is silent.
    Look({dpmsOff}); // xset s default
    Look({dpmsOff});
    EXPECT_THAT(Take(), ElementsAre("key", "Status -> lit 6 s, 2 holds", "key", "key"));
    EXPECT_FALSE(service.Feeding());
}

// These two come from the X server and not over the bus, so there is no reply to record. No look
// follows them either, and so no ActiveChanged.
TEST_F(ServiceFixture, ServerResetIsAKeyAndActivateABlank)
{
    service.ServerActivate();
    service.ServerReset();
    EXPECT_THAT(Take(), ElementsAre("blank", "key"));
}

TEST(HoldList, CookiesSkipZeroAndThoseInUse)
{
    HoldList holds;
    const uint32_t first = holds.Add("a", "r", ":1.1");
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(holds.Remove(first));
    EXPECT_FALSE(holds.Remove(first));
    // Were the number given out again at once, a late second UnInhibit for the old hold would end
    // the new one.
    EXPECT_NE(holds.Add("b", "r", ":1.1"), first); // not reused at once
    // The count is 1 and not 2 because the hold of "a" was already removed by its cookie.
    EXPECT_EQ(holds.RemoveOwner(":1.1"), 1);
    EXPECT_FALSE(holds.Held());
}

// Introspection as a Qt or dbus-python proxy reads it before its first call:
// every method the XML offers must be one the service answers.
TEST_F(ServiceFixture, EveryMethodTheIntrospectionOffersIsAnswered)
{
    for (const char* object : SCREENSAVER_PATHS) {
        path = object;
        Call("Introspect", {}, 0, false, ":1.7", INTROSPECTABLE_INTERFACE);
        const std::vector<std::string> replies = Take();
        ASSERT_EQ(replies.size(), 1u);
        // The journal puts the method's name and an arrow before the reply; what is left must be
        // the XML itself.
        const std::string xml = replies[0].substr(std::string("Introspect -> ").size());
        EXPECT_EQ(xml, IntrospectionXml(object));
        // `[\s\S]` is used because a dot does not match a line break in this regex syntax. The
        // `*?` stops at the first closing tag, so that one match does not swallow several
        // interfaces.
        const std::regex interfaceTag(R"re(<interface name="([^"]+)">([\s\S]*?)</interface>)re");
        const std::regex methodTag(R"re(<method name="([^"]+)")re");
        int methods = 0;
        // `end` is a default-made iterator, which marks the end of any such search, so the inner
        // loop uses it too.
        for (std::sregex_iterator i(xml.begin(), xml.end(), interfaceTag), end; i != end; ++i) {
            // The body is copied into a named string because the inner iterator keeps pointing
            // into the text it searches.
            const std::string interface = (*i)[1], body = (*i)[2];
            for (std::sregex_iterator m(body.begin(), body.end(), methodTag); m != end; ++m, ++methods) {
                // One set of arguments serves every method: the strings for Inhibit, the number as
                // a cookie. The calls do change the service's state as the loop goes on, but only
                // the absence of an error is checked.
                Call((*m)[1], {"app", "reason"}, 1, false, ":1.7", interface.c_str());
                for (const std::string& entry : Take())
                    EXPECT_THAT(entry, Not(HasSubstr("error"))) << interface << "." << (*m)[1] << " at " << object;
            }
        }
        // The fixed count also catches patterns that match nothing, in which case the loops above
        // would pass without a single call. It has to change with every method added to or taken
        // from the XML.
        EXPECT_EQ(methods, 20) << xml; // eight of ScreenSaver, Status, Display, LockState, Input, Monitors,
                                       // Settings, Warning, DarkBy, Power, Introspect, Ping, GetMachineId
    }
}

TEST(ObjectTree, NodesAboveTheObjectsListTheirChildren)
{
    struct Case {
        const char* path;
        std::vector<std::string> children;
        bool object;
    };
    const std::vector<Case> treeCases = {
        {"/", {"org", "ScreenSaver"}, false},
        {"/org", {"freedesktop"}, false},
        {"/org/freedesktop", {"ScreenSaver"}, false},
        {"/org/freedesktop/ScreenSaver", {}, true},
        {"/ScreenSaver", {}, true},
    };
    // Matches only child nodes, which have a name and close themselves.
    const std::regex nodeTag(R"re(<node name="([^"]+)"/>)re");
    for (const Case& c : treeCases) {
        const std::string xml = IntrospectionXml(c.path);
        std::vector<std::string> children;
        for (std::sregex_iterator i(xml.begin(), xml.end(), nodeTag), end; i != end; ++i)
            children.push_back((*i)[1]);
        EXPECT_EQ(children, c.children) << c.path;
        // The closing quote and bracket tie this to the interface's own tag. A parent node lists a
        // child named just "ScreenSaver", which does not match.
        EXPECT_EQ(xml.find("org.freedesktop.ScreenSaver\">") != std::string::npos, c.object) << c.path;
        EXPECT_TRUE(InObjectTree(c.path));
        EXPECT_EQ(ServedObject(c.path), c.object) << c.path;
    }
    // Paths are compared by whole parts: "/Screen" and "/orgx" share letters with real nodes but
    // are none, and nothing lies below an object.
    for (const char* outside : {"/org/gnome", "/org/freedesktop/ScreenSaver/x", "/Screen", "/orgx"}) {
        EXPECT_FALSE(InObjectTree(outside)) << outside;
        EXPECT_EQ(IntrospectionXml(outside), "") << outside;
    }
}

TEST_F(ServiceFixture, TheNodesAboveAnswerIntrospectAndPeerButNotTheSaversMethods)
{
    path = "/";
    Call("Ping", {}, 0, false, ":1.7", PEER_INTERFACE);
    Call("GetMachineId", {}, 0, false, ":1.7", PEER_INTERFACE);
    // D-Bus lets a caller leave the interface out, so Introspect has to be found by its name
    // alone.
    Call("Introspect", {}, 0, false, ":1.7", "");
    Call("SetActive", {}, 0, true);
    Call("Status", {}, 0, false, ":1.7", ORVANE_INTERFACE);
    const std::vector<std::string> replies = Take();
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[0], "Ping -> ()");
    EXPECT_EQ(replies[1], "GetMachineId -> " + bus.machineId);
    EXPECT_THAT(replies[2], HasSubstr("<node name=\"ScreenSaver\"/>"));
    EXPECT_EQ(replies[3], "SetActive -> error org.freedesktop.DBus.Error.UnknownMethod");
    EXPECT_EQ(replies[4], "Status -> error org.freedesktop.DBus.Error.UnknownMethod");
    // A refused SetActive must not have blanked the screen before its error went out.
    EXPECT_FALSE(saver.state.blanked);
}

TEST_F(ServiceFixture, PlumbingErrors)
{
    bus.machineId.clear(); // no /etc/machine-id
    Call("GetMachineId", {}, 0, false, ":1.7", PEER_INTERFACE);
    // A method that exists, asked on the wrong interface. No "key" follows the error, so no hold
    // was taken either.
    Call("Inhibit", {"mpv", "video"}, 0, false, ":1.7", PEER_INTERFACE);
    Call("Introspect", {}, 0, false, ":1.7", SCREENSAVER_INTERFACE);
    EXPECT_THAT(Take(),
                ElementsAre("GetMachineId -> error org.freedesktop.DBus.Error.Failed",
                            "Inhibit -> error org.freedesktop.DBus.Error.UnknownMethod",
                            "Introspect -> error org.freedesktop.DBus.Error.UnknownMethod"));
}

// The additions' hold rules, step by step: "inhibit NAME" (a call from
// NAME), "told NAME PROCESS" (the bus's answer about NAME; PROCESS may be
// "-" for none), "window PROCESS" (a full-screen window of PROCESS), "at S"
// (the clock), "tick", "status". The journal shows what reached the bus and
// the countdown.
struct RulesCase {
    const char* name;
    // Programs whose holds are ignored, then the most seconds a bus hold may last, then the corner
    // dwell. Those left out keep their defaults.
    ScreenSaverService::HoldRules rules;
    std::vector<std::string> steps;
    std::vector<std::string> journal;
};

// Adds the table's parameter to the service fixture. Each row gets a fixture of its own, so
// cookies start at 1 and the clock at 100 every time.
struct HoldRules : ServiceFixture, ::testing::WithParamInterface<RulesCase> {
    void Run(const std::string& step)
    {
        std::istringstream words(step);
        std::string verb, a, b;
        // Words a step does not have leave their strings empty, so "tick" and "at 160" are read
        // the same way as the longer steps.
        words >> verb >> a >> b;
        if (verb == "inhibit") {
            Call("Inhibit", {"app", "reason"}, 0, false, a);
        } else if (verb == "told") {
            BusCall told;
            told.sender = a;
            // This flag alone sets the answer apart from the news that a sender left the bus,
            // above all when the process is empty.
            told.processTold = true;
            told.process = b == "-" ? "" : b;
            service.Handle(told, now);
        } else if (verb == "window") {
            // The last field is the process, and the ignore rule goes by that and not by the
            // application "game". A window brings its process along, so the bus is not asked about
            // it.
            Look({Hold{0, "fullscreen", "game", "full-screen window", "", a}});
        } else if (verb == "at") {
            // Moves the clock only. Nothing expires until a later step makes the service look.
            now = std::stoll(a);
        } else if (verb == "tick") {
            Look();
        } else if (verb == "status") {
            Call("Status", {}, 0, false, ":1.9", ORVANE_INTERFACE);
        }
    }
};

TEST_P(HoldRules, DecideWhatHolds)
{
    service.SetRules(GetParam().rules);
    for (const std::string& step : GetParam().steps)
        Run(step);
    // With a limit of 60 and a hold taken at 100, the tick at 160 still gives a key, as the age is
    // exactly 60. At 161 the hold ends with one closing key, the next tick is silent and the
    // status counts 0 holds. With an ignore list, the missing key after "AskProcess" shows that a
    // hold does not count until the bus has named its process.
    EXPECT_EQ(Take(), GetParam().journal);
}

// clang-format off
const RulesCase rulesCases[] = {
    {"WithoutRulesAHoldHoldsAtOnceAndNothingIsAsked", {},
     {"inhibit :1.7", "tick"},
     {"Inhibit -> 1", "key", "key"}},
    {"AnIgnoredProgramNeverHolds", {{"steam"}},
     {"inhibit :1.7", "told :1.7 steam", "tick", "status"},
     {"Inhibit -> 1", "AskProcess :1.7", "Status -> lit 6 s, 1 holds"}},
    {"NamesMatchWithoutCaseAndOnTheKernelsFifteenCharacters", {{"STEAM", "averyveryverylongname"}},
     {"inhibit :1.7", "told :1.7 steam", "inhibit :1.8", "told :1.8 averyveryverylo", "tick"},
     {"Inhibit -> 1", "AskProcess :1.7", "Inhibit -> 2", "AskProcess :1.8"}},
    {"AnotherProgramHoldsOnceTheBusHasSaidWhichItIs", {{"steam"}},
     {"inhibit :1.7", "told :1.7 mpv", "tick"},
     {"Inhibit -> 1", "AskProcess :1.7", "key", "key"}},
    {"AProcessTheBusCannotNameHolds", {{"steam"}},
     {"inhibit :1.7", "told :1.7 -"},
     {"Inhibit -> 1", "AskProcess :1.7", "key"}},
    {"AKnownCallerIsNotAskedAgain", {{"steam"}},
     {"inhibit :1.7", "told :1.7 mpv", "inhibit :1.7"},
     {"Inhibit -> 1", "AskProcess :1.7", "key", "Inhibit -> 2", "key"}},
    {"AnIgnoredWindowNeverHolds", {{"steam"}},
     {"window steam", "window mpv"},
     {"key"}},
    {"MaxHoldSecondsEndsAnOldBusHoldOnce", {{}, 60},
     {"inhibit :1.7", "at 160", "tick", "at 161", "tick", "tick", "status"},
     {"Inhibit -> 1", "key", "key", "key", "Status -> lit 6 s, 0 holds"}},
    {"MaxHoldSecondsLeavesWindowsAlone", {{}, 60},
     {"window mpv", "at 500", "window mpv"},
     {"key", "key"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Scenarios, HoldRules, ::testing::ValuesIn(rulesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceFixture, EveryHoldKeepsItsAgeAndIgnoredHoldsAreMarked)
{
    service.SetRules({{"steam"}, 0, 250});
    Call("Inhibit", {"steam", "game"}, 0, false, ":1.7");
    BusCall told;
    told.sender = ":1.7";
    told.processTold = true;
    told.process = "steam";
    service.Handle(told, now);
    // The window comes without a time of its own, so the service has to remember when it first saw
    // it and recognise it in the next look.
    Look({Hold{0, "fullscreen", "mpv", "full-screen window", "", "mpv"}});
    now += 30;
    Look({Hold{0, "fullscreen", "mpv", "full-screen window", "", "mpv"}});
    Call("Status", {}, 0, false, ":1.9", ORVANE_INTERFACE);
    ASSERT_EQ(bus.lastHolds.size(), 2u);
    // Both holds began at 100 and the status is asked at 130. The ignored hold ages like the other
    // and stays in the list, marked.
    EXPECT_EQ(bus.lastNow - bus.lastHolds[0].since, 30);
    EXPECT_TRUE(bus.lastHolds[0].ignored);
    EXPECT_EQ(bus.lastNow - bus.lastHolds[1].since, 30); // first seen 30 s ago
    EXPECT_FALSE(bus.lastHolds[1].ignored);
    Take();
    Call("Settings", {}, 0, false, ":1.9", ORVANE_INTERFACE);
    // The key after the reply is due to mpv's window, kept from the last look; steam's ignored
    // hold would give none.
    EXPECT_THAT(Take(), ElementsAre("Settings -> IgnoreHolds=steam MaxHoldSeconds=0 CornerDwell=250", "key"));
}

TEST(HoldList, ProcessNamesSplitOnCommasAndSpaces)
{
    // Commas and spaces separate alike, and the empty pieces between two of them or at the ends
    // are dropped, so no empty name gets into the list.
    EXPECT_THAT(ProcessNames(" steam, mpv,,firefox-esr  vlc "), ElementsAre("steam", "mpv", "firefox-esr", "vlc"));
    EXPECT_THAT(ProcessNames(""), IsEmpty());
}

} // namespace
