// SPDX-License-Identifier: MIT
// The client window's procedure: the key rules, the tick, saving on request,
// and moving the window with the mouse or the keyboard.
#include "program_fixture.h"
#include "program_state.h"
#include "settings.h"
#include "track_move.h"
#include "window_proc.h"

namespace {

constexpr HWND client = RecordingPlatform::client;

// Chooses the full dialog up front, because these tests call the window procedure without loading
// the settings that would normally choose it.
class WindowProcTest : public ProgramTest {
protected:
    WindowProcTest() { settingsDialogId = IDD_SETTINGS_FULL; }

    // Packs a key message the way the system does: flags in the low half of the first parameter,
    // the character in the low half of the second and the virtual key in its high half.
    MRESULT Char(USHORT flags, USHORT character, USHORT virtualKey)
    {
        return MainWindowProc(client, WM_CHAR, MPFROM2SHORT(flags, 0), MPFROM2SHORT(character, virtualKey));
    }
};

// The flags say which of character and virtualKey is meaningful, and some rows fill in a key
// without its flag to check that it is ignored. The last two fields are the expected numbers of
// dialogs opened and moves started.
struct KeyCase {
    const char* name;
    USHORT flags;
    USHORT character;
    USHORT virtualKey;
    size_t dialogs;
    size_t moves;
};

class KeyRuleTest : public WindowProcTest, public ::testing::WithParamInterface<KeyCase> {};

// Every key message returns 0, including keys that do nothing, so an ignored key is still treated
// as handled.
TEST_P(KeyRuleTest, OpensTheDialogOrMoves)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(Char(c.flags, c.character, c.virtualKey), 0u);
    EXPECT_EQ(platform.Count("WinDlgBox"), c.dialogs);
    EXPECT_EQ(platform.Count("WinTrackRect"), c.moves);
    EXPECT_EQ(platform.Count("WinDefWindowProc"), 0u) << "WM_CHAR never reaches default processing";
}

// A character takes precedence over a virtual key: 'a' arriving together with F10 does nothing.
// F10 opens the dialog whatever modifiers are held, while F7 needs Alt, and both need the virtual
// key flag. The key-up flag makes no difference, so the last three rows give the same result as
// their key-down forms.
INSTANTIATE_TEST_SUITE_P(
    WindowProc, KeyRuleTest,
    ::testing::Values(
        KeyCase{"Space", KC_CHAR, 0x20, 0, 1, 0},
        KeyCase{"CarriageReturn", KC_CHAR | KC_VIRTUALKEY, 0x0D, VK_NEWLINE, 1, 0},
        KeyCase{"OtherCharacter", KC_CHAR, 'a', 0, 0, 0},
        KeyCase{"OtherCharacterWithF10", KC_CHAR | KC_VIRTUALKEY, 'a', VK_F10, 0, 0},
        KeyCase{"F10", KC_VIRTUALKEY, 0, VK_F10, 1, 0},
        KeyCase{"F10WithAltShiftCtrl", KC_VIRTUALKEY | KC_ALT | KC_SHIFT | KC_CTRL, 0, VK_F10, 1, 0},
        KeyCase{"AltF7", KC_VIRTUALKEY | KC_ALT, 0, VK_F7, 0, 1},
        KeyCase{"F7WithoutAlt", KC_VIRTUALKEY, 0, VK_F7, 0, 0},
        KeyCase{"AltWithOtherKey", KC_VIRTUALKEY | KC_ALT, 0, VK_F1, 0, 0},
        KeyCase{"AltF7WithoutVirtualKeyFlag", KC_ALT, 0, VK_F7, 0, 0},
        KeyCase{"SpaceKeyUp", KC_CHAR | KC_KEYUP, 0x20, 0, 1, 0},
        KeyCase{"F10KeyUp", KC_VIRTUALKEY | KC_KEYUP, 0, VK_F10, 1, 0},
        KeyCase{"AltF7KeyUp", KC_VIRTUALKEY | KC_ALT | KC_KEYUP, 0, VK_F7, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowProcTest, DialogOpensWithTheChosenTemplateOwnedByTheClient)
{
    // 769 is the client window's handle and stands in the owner's place in the expected call.
    const std::pair<USHORT, std::string> templates[] = {{IDD_SETTINGS_FULL, "WinDlgBox(1,769,0,IDD_SETTINGS_FULL,null)"},
                                                         {IDD_SETTINGS_SAVER, "WinDlgBox(1,769,0,IDD_SETTINGS_SAVER,null)"}};
    for (const auto& [id, opened] : templates) {
        platform.ClearJournal();
        settingsDialogId = id;
        EXPECT_EQ(MainWindowProc(client, WM_BUTTON1DBLCLK, 0, 0), 0u);
        EXPECT_EQ(platform.Calls("WinDlgBox"), std::vector<std::string>{opened});
    }
}

TEST_F(WindowProcTest, TimerTicksTheSaverOnlyWhenInstalledThenInvalidatesOnce)
{
    // The timer id of 12345 is arbitrary: each timer message counts as a tick. When the saver is
    // installed it advances before the window is invalidated, and without it the window is still
    // invalidated.
    for (USHORT installed : {0, 1}) {
        platform.ClearJournal();
        saverInstalled = installed;
        EXPECT_EQ(MainWindowProc(client, WM_TIMER, 12345, 0), 0u);
        std::vector<std::string> expected;
        if (installed)
            expected.push_back("ADVANCESAVER");
        expected.push_back("WinInvalidateRect(769,null,0)");
        EXPECT_EQ(platform.Journal(), expected);
    }
}

// Both entries must be written before default processing runs, and the result of that processing
// is what the caller gets back.
TEST_F(WindowProcTest, SaveApplicationSavesBothEntriesAndReturnsTheDefaultResult)
{
    EXPECT_EQ(MainWindowProc(client, WM_SAVEAPPLICATION, 0, 0), 0x5A5Au);
    EXPECT_EQ(platform.Journal(),
              (std::vector<std::string>{"PrfWriteProfileData(-1,Orvane,Position,16)",
                                        "PrfWriteProfileData(-1,Orvane,Config,18)",
                                        "WinDefWindowProc(769,WM_SAVEAPPLICATION,0,0)"}));
}

TEST_F(WindowProcTest, UnhandledMessagesGoToDefaultProcessingUnchanged)
{
    const std::pair<USHORT, std::string> messages[] = {
        {WM_CLOSE, "WM_CLOSE"}, {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"},
        {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}};
    for (const auto& [msg, name] : messages) {
        platform.ClearJournal();
        // The two parameters have four different halves, so a swapped or truncated parameter would
        // change the decimal values expected below (0x11112222 is 286335522).
        EXPECT_EQ(MainWindowProc(client, msg, 0x11112222, 0x33334444), 0x5A5Au);
        EXPECT_EQ(platform.Journal(),
                  std::vector<std::string>{"WinDefWindowProc(769," + name + ",286335522,858997828)"});
    }
}

// Unlike other unhandled messages, the default result is dropped here and the procedure returns 0
// itself.
TEST_F(WindowProcTest, ButtonDownRunsDefaultProcessingBeforeTheMove)
{
    EXPECT_EQ(MainWindowProc(client, WM_BUTTON1DOWN, 5, 0), 0u);
    const long defaultAt = platform.IndexOf("WinDefWindowProc(769,WM_BUTTON1DOWN");
    // Needed because a missing call gives a negative index, which would pass the comparison below.
    // The window queried there is the frame, 768, not the client that got the message.
    ASSERT_GE(defaultAt, 0);
    EXPECT_LT(defaultAt, platform.IndexOf("WinQueryWindowPos(768)"));
}

TEST_F(WindowProcTest, MoveTracksTheFrameInsideTheScreenWithoutResizing)
{
    // The size comes before the position, and y before x: height 44, width 156, y 700, x 860. The
    // tracking rectangle is therefore 860, 700, 860 + 156 = 1016 and 700 + 44 = 744.
    platform.windowPos = {0, 44, 156, 700, 860, 0, 0};
    platform.trackedRect = {500, 300, 656, 344};
    MainWindowProc(client, WM_BUTTON1DOWN, 0, 0);
    const TRACKINFO& t = platform.lastTrack;
    EXPECT_EQ(t.cxBorder, 1);
    EXPECT_EQ(t.cyGrid, 1);
    EXPECT_EQ(t.cxKeyboard, 8);
    EXPECT_EQ(t.cyKeyboard, 8);
    EXPECT_EQ(t.rclTrack, (RECTL{860, 700, 1016, 744}));
    EXPECT_EQ(t.rclBoundary, (RECTL{0, 0, 1024, 768}));
    // The smallest and the largest tracking size are both tied to the current size, which keeps
    // tracking from resizing the window.
    EXPECT_EQ(t.ptlMinTrackSize.x, 156);
    EXPECT_EQ(t.ptlMaxTrackSize.y, 44);
    EXPECT_EQ(t.fs, 0x00CF);
    // The tracked rectangle becomes the remembered window place, so a later save writes the new
    // position.
    EXPECT_EQ(windowRect, (RECTL{500, 300, 656, 344}));
    EXPECT_EQ(platform.Calls("WinSetWindowPos"), std::vector<std::string>{"WinSetWindowPos(768,0,500,300,0,0,2)"});
    EXPECT_EQ(platform.Count("PrfWriteProfileData"), 0u) << "a move is saved only by the next save";
}

// The right edge is 32700 + 200 = 32900, which as a signed 16-bit value is -32636; the top is
// 32800, which becomes -32736.
TEST_F(WindowProcTest, TrackRectangleSumsWrapIn16Bits)
{
    platform.windowPos = {0, 100, 200, 32700, 32700, 0, 0};
    TrackMove(RecordingPlatform::frame);
    EXPECT_EQ(platform.lastTrack.rclTrack, (RECTL{32700, 32700, -32636, -32736}));
}

// A false tracking result means the user gave up the move, so neither the remembered rectangle nor
// the real window may change. The move is started from the keyboard here, the other tests use the
// mouse.
TEST_F(WindowProcTest, CancelledMoveChangesNothing)
{
    windowRect = {1, 2, 3, 4};
    platform.trackResult = FALSE;
    Char(KC_VIRTUALKEY | KC_ALT, 0, VK_F7);
    EXPECT_EQ(windowRect, (RECTL{1, 2, 3, 4}));
    EXPECT_EQ(platform.Count("WinSetWindowPos"), 0u);
}

// Only the pairing is checked, not what is drawn: each begin of painting needs its end.
TEST_F(WindowProcTest, PaintIsDelegated)
{
    EXPECT_EQ(MainWindowProc(client, WM_PAINT, 0, 0), 0u);
    EXPECT_EQ(platform.Count("WinBeginPaint(769"), 1u);
    EXPECT_EQ(platform.Count("WinEndPaint"), 1u);
}

} // namespace
