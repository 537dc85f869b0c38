// SPDX-License-Identifier: MIT
// When sound holds: a table of streams seen over time against the rule, and
// its holds fed to the screen saver service on a recording countdown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_rule.h"
#include "recording_session_bus.h"
#include "screensaver_service.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// MUSIC and PAUSED share the number 7 and differ only in the last flag, so listing one after the
// other shows a single stream being corked and uncorked, not one stream replacing another.
const SoundStream MUSIC{7, "Rhythmbox", "rhythmbox", false};
const SoundStream PAUSED{7, "Rhythmbox", "rhythmbox", true};
const SoundStream PING{9, "Notifications", "gnome-shell", false};
const SoundStream SPEECH{11, "speech-dispatcher", "sd_espeak-ng", false};
// With no application name, only the program file is left to match against the ignore list.
const SoundStream SPEECH_BY_FILE{12, "", "sd_espeak-ng", false};
// The two tabs have different numbers but the same application name, so the rule must follow them
// as two streams and still give one hold.
const SoundStream SECOND_TAB{8, "Firefox", "firefox", false};
const SoundStream FIRST_TAB{5, "Firefox", "firefox", false};

// Flattens each hold to "source application" for the table; the reason and cookie are checked in
// the test of the zero minimum.
std::vector<std::string> Held(const AudioRule& rule, int64_t nowMs)
{
    std::vector<std::string> names;
    for (const Hold& hold : rule.Holds(nowMs))
        names.push_back(hold.source + " " + hold.application);
    return names;
}

// Each step: at `ms`, the server lists `streams`; what holds then.
TEST(AudioRule, StreamsHoldOnlyOncePlayedForTheMinimumWithoutABreak)
{
    struct Step {
        int64_t ms;
        std::vector<SoundStream> streams;
        std::vector<std::string> held;
        // How long from `ms` until a hold falls due if the streams stay as they are, or -1 when
        // nothing is pending. MUSIC first seen at 0 gives 5000, at 4999 it gives 1, and at 5000 it
        // holds, so -1.
        int nextMs;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"played long enough",
         {{0, {MUSIC}, {}, 5000}, {4999, {MUSIC}, {}, 1}, {5000, {MUSIC}, {"audio Rhythmbox"}, -1}}},
        {"a ping under the minimum", {{0, {PING}, {}, 5000}, {1200, {}, {}, -1}, {9000, {}, {}, -1}}},
        {"corked never holds", {{0, {PAUSED}, {}, -1}, {60000, {PAUSED}, {}, -1}}},
        {"corked starts the count again",
         {{0, {MUSIC}, {}, 5000},
          {4000, {PAUSED}, {}, -1},
          {6000, {MUSIC}, {}, 5000},
          {11000, {MUSIC}, {"audio Rhythmbox"}, -1}}},
        {"ignored by name or by program file",
         {{0, {SPEECH, SPEECH_BY_FILE}, {}, -1}, {60000, {SPEECH, SPEECH_BY_FILE}, {}, -1}}},
        {"one hold per application",
         {{0, {FIRST_TAB, SECOND_TAB}, {}, 5000}, {5000, {FIRST_TAB, SECOND_TAB}, {"audio Firefox"}, -1}}},
        {"a stream gone takes its hold",
         {{0, {MUSIC}, {}, 5000}, {5000, {MUSIC}, {"audio Rhythmbox"}, -1}, {6000, {}, {}, -1}}},
    };
    for (const Case& c : cases) {
        // A new rule for each case, or the ages of streams would carry over from the case before.
        // The minimum is given in seconds, the steps in milliseconds: 5 is reached at 5000.
        AudioRule rule({true, 5, {"speech-dispatcher", "sd_espeak-ng"}});
        for (const Step& step : c.steps) {
            // The list is the whole of what plays at that moment, so a stream left out of it
            // counts as gone. It has to be fed before the two questions below, which answer from
            // it.
            rule.Streams(step.streams, step.ms);
            EXPECT_THAT(Held(rule, step.ms), ElementsAreArray(step.held)) << c.name << " at " << step.ms << " ms";
            EXPECT_EQ(rule.NextChangeMs(step.ms), step.nextMs) << c.name << " at " << step.ms << " ms";
        }
    }
}

TEST(AudioRule, AMinimumOfZeroHoldsAtOnceAndTheHoldSaysWhatPlays)
{
    AudioRule rule({true, 0, {}});
    // Listed and asked about at the same 100 ms: an age of 0 already meets a minimum of 0.
    rule.Streams({{3, "", "mpv", false}}, 100);
    const std::vector<Hold> holds = rule.Holds(100);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].source, "audio");
    EXPECT_EQ(holds[0].application, "mpv") << "the program file where the stream has no application name";
    EXPECT_EQ(holds[0].reason, "playing sound");
    // The service hands out no cookie of 0, so this value marks a hold that no bus caller was
    // given.
    EXPECT_EQ(holds[0].cookie, 0u);
}

// The audio hold keeps the countdown as any other hold: a key a second while
// it lasts, one more when it ends.
TEST(AudioRule, ItsHoldKeepsTheCountdownStandingThroughTheService)
{
    ServiceJournal journal;
    RecordingSessionBus bus{journal};
    RecordingSaverControl saver{journal};
    RecordingLockControl lock{journal};
    ScreenSaverService service{bus, saver, lock, ":5", [] { return std::vector<MonitorArea>{}; }};
    AudioRule rule({true, 5, {}});
    rule.Streams({MUSIC}, 0);
    // The rule counts in milliseconds and the service in seconds, so each pair of arguments names
    // one moment: 1000 and 1, 5000 and 5.
    service.Look(rule.Holds(1000), 1);
    EXPECT_THAT(journal.entries, IsEmpty()) << "under the minimum";
    service.Look(rule.Holds(5000), 5);
    service.Look(rule.Holds(6000), 6);
    rule.Streams({}, 7000);
    service.Look(rule.Holds(7000), 7);
    service.Look(rule.Holds(8000), 8);
    // Keys at 5 and 6 while the hold lasts, and the closing one at 7 when the stream is gone. The
    // look at 8 adds nothing.
    EXPECT_THAT(journal.entries, ElementsAre("key", "key", "key"));
}

} // namespace
