// SPDX-License-Identifier: MIT
// The settings dialog: what "Ok" makes of the typed values, and what each
// button does to the record, the saver and the profile; the settings table
// against the dialog templates.
#include <string>
#include <utility>

#include "dialog_templates.h"
#include "program_fixture.h"
#include "program_state.h"
#include "settings.h"
#include "settings_dialog.h"
#include "settings_rules.h"

namespace {

// The order here is that of the dialog's fields, not of the record, where the interval and minimum
// come before the bean count switch. Record() does the reordering.
struct Memory {
    USHORT beanCount, updateInterval, minimumSize;
};

// The stored delay is fixed at 300 by the test, so a row gives only the typed and the expected
// delay.
struct RuleCase {
    const char* name;
    Memory stored;
    Memory typed;
    USHORT typedDelay;
    Memory expected;
    USHORT expectedDelay;
};

// Builds a full record from the three memory fields and the delay. The saver check boxes get the
// same mixed pattern for stored, typed and expected records, so a rule that disturbs or swaps some
// of them breaks the comparison.
CONFIGRECORD<USHORT> Record(const Memory& m, USHORT delay)
{
    return {m.updateInterval, m.minimumSize, m.beanCount, 1, 1, 0, 1, 0, delay};
}

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

// The rows fix the order of the steps: the typed interval is clamped to 1..60 first, then compared
// with the stored one, and it is rescaled by five only if it is equal and the bean count switch
// has changed. Rescaling before the clamp would turn 60 into 60 again instead of 300.
TEST_P(RuleTest, ClampsAndRescales)
{
    const RuleCase& c = GetParam();
    // The last argument says that the dialog shows the memory fields, so these are taken from the
    // typed record.
    const CONFIGRECORD<USHORT> result = ApplyDialogValues(Record(c.stored, 300), Record(c.typed, c.typedDelay), true);
    EXPECT_EQ(result, Record(c.expected, c.expectedDelay));
}

// Switching on multiplies by 5, so 4 gives 20. Switching off divides and drops the remainder: 9
// gives 1 and 10 gives 2, while 4 would give 0 and is raised to 1. A typed 99 clamps to 60, equals
// the stored 60 and so becomes 300. A stored 300 left alone clamps to 60, no longer equals the
// stored value and stays 60. A stored 65 likewise ends as 60, not 13 or 12.
INSTANTIATE_TEST_SUITE_P(
    SettingsDialog, RuleTest,
    ::testing::Values(
        // name                         stored {bean,int,min}  typed {bean,int,min}  delay  expected     delay
        RuleCase{"MinimumSize0",        {0, 1, 1024}, {0, 1, 0},     300,  {0, 1, 128},   300},
        RuleCase{"MinimumSize127",      {0, 1, 1024}, {0, 1, 127},   300,  {0, 1, 128},   300},
        RuleCase{"MinimumSize32768",    {0, 1, 1024}, {0, 1, 32768}, 300,  {0, 1, 32768}, 300},
        RuleCase{"MinimumSize32769",    {0, 1, 1024}, {0, 1, 32769}, 300,  {0, 1, 32768}, 300},
        RuleCase{"MinimumSize65535",    {0, 1, 1024}, {0, 1, 65535}, 300,  {0, 1, 32768}, 300},
        RuleCase{"Interval0",           {0, 5, 1024}, {0, 0, 1024},  300,  {0, 1, 1024},  300},
        RuleCase{"Interval60",          {0, 5, 1024}, {0, 60, 1024}, 300,  {0, 60, 1024}, 300},
        RuleCase{"Interval61",          {0, 5, 1024}, {0, 61, 1024}, 300,  {0, 60, 1024}, 300},
        RuleCase{"Delay0",              {0, 1, 1024}, {0, 1, 1024},  0,    {0, 1, 1024},  15},
        RuleCase{"Delay14",             {0, 1, 1024}, {0, 1, 1024},  14,   {0, 1, 1024},  15},
        RuleCase{"Delay3600",           {0, 1, 1024}, {0, 1, 1024},  3600, {0, 1, 1024},  3600},
        RuleCase{"Delay3601",           {0, 1, 1024}, {0, 1, 1024},  3601, {0, 1, 1024},  3600},
        RuleCase{"BeanOn4Becomes20",    {0, 4, 1024}, {1, 4, 1024},  300,  {1, 20, 1024}, 300},
        RuleCase{"BeanOn60Becomes300",  {0, 60, 1024}, {1, 60, 1024}, 300, {1, 300, 1024}, 300},
        RuleCase{"BeanOff20Becomes4",   {1, 20, 1024}, {0, 20, 1024}, 300, {0, 4, 1024},  300},
        RuleCase{"BeanOff4Becomes1",    {1, 4, 1024}, {0, 4, 1024},  300,  {0, 1, 1024},  300},
        RuleCase{"BeanOff9Becomes1",    {1, 9, 1024}, {0, 9, 1024},  300,  {0, 1, 1024},  300},
        RuleCase{"BeanOff10Becomes2",   {1, 10, 1024}, {0, 10, 1024}, 300, {0, 2, 1024},  300},
        RuleCase{"BeanOnEditedIntervalNotRescaled", {0, 4, 1024}, {1, 6, 1024}, 300, {1, 6, 1024}, 300},
        RuleCase{"TypedValueClampingToStoredCountsAsUntouched", {0, 60, 1024}, {1, 99, 1024}, 300,
                 {1, 300, 1024}, 300},
        RuleCase{"RescaledIntervalUntouchedComesBackTo60", {1, 300, 1024}, {1, 300, 1024}, 300,
                 {1, 60, 1024}, 300},
        RuleCase{"StoredSixtyFiveBeanOffNotRescaled", {1, 65, 1024}, {0, 65, 1024}, 300, {0, 60, 1024}, 300}),
    [](const auto& info) { return std::string(info.param.name); });

// The typed zeros must not reach the memory fields, and the stored interval of 300 must not be
// clamped to 60 either. The saver fields still follow the rules, so a delay of 7 becomes 15.
TEST(SettingsRules, SaverOnlyDialogLeavesTheMemoryFieldsAlone)
{
    const CONFIGRECORD<USHORT> stored = {300, 5, 1, 0, 0, 0, 0, 0, 5};
    const CONFIGRECORD<USHORT> typed = {0, 0, 0, 1, 1, 1, 1, 1, 7};
    EXPECT_EQ(ApplyDialogValues(stored, typed, false), (CONFIGRECORD<USHORT>{300, 5, 1, 1, 1, 1, 1, 1, 15}));
}

// The settings table and the two templates name the same controls: each form
// holds the check boxes and number fields of the fields it shows, in the
// table's order, which the dialog fills and reads them in.
TEST(SettingsTable, ControlsMatchTheTemplatesInTabOrder)
{
    using Control = std::pair<int, std::string>;
    for (size_t t = 0; t < DIALOG_TEMPLATE_COUNT; ++t) {
        const DLGTEMPLATE& form = *DIALOG_TEMPLATES[t];
        std::vector<Control> inTemplate;
        // Items of other kinds, which carry no setting, are passed over.
        for (const DLGITEM* item = form.items; item != form.items + form.itemCount; ++item) {
            if (item->kind == DlgItemKind::CheckBox)
                inTemplate.push_back({item->id, "check box"});
            if (item->kind == DlgItemKind::NumberField)
                inTemplate.push_back({item->id, "number"});
        }
        std::vector<Control> inTable;
        // Picks the rows shown on this form; the second argument tells the full form from the
        // saver-only one. A row whose rule is CHECK_STATE needs a check box, and every other row
        // needs a number field.
        for (const CONFIGFIELD<USHORT>& row : CONFIG_FIELDS<USHORT>)
            if (HasControl(row, form.id == IDD_SETTINGS_FULL))
                inTable.push_back({row.control, row.rule == CHECK_STATE ? "check box" : "number"});
        // Comparing the whole lists catches a missing or extra control, a wrong kind and a wrong
        // order together.
        EXPECT_EQ(inTable, inTemplate) << "template " << form.id;
    }
}

// Starts each test from the default record with the saver installed, so a test sets only what
// differs. Tests plant typed values in platform.numbers and platform.checks after Open(), because
// opening fills the controls and would overwrite them.
class DialogProcTest : public ProgramTest {
protected:
    static constexpr HWND dialog = RecordingPlatform::dialog;

    DialogProcTest()
    {
        StoreConfig(DEFAULT_CONFIG);
        saverInstalled = 1;
    }

    void Open() { EXPECT_EQ(SettingsDlgProc(dialog, WM_INITDLG, 0, 0), 0u); }
    // The command id travels in the low half of the first message parameter. The expected 0 holds
    // for commands the dialog ignores as well.
    void Press(USHORT command) { EXPECT_EQ(SettingsDlgProc(dialog, WM_COMMAND, MPFROM2SHORT(command, 1), 0), 0u); }
};

TEST_F(DialogProcTest, FillsEveryControlFromTheRecord)
{
    // The interval of 300 and the delay of 5 lie outside what Ok would accept, yet they must be
    // shown unchanged. The check boxes alternate between 0 and 1 so that two neighbours filled
    // from each other's field would be noticed.
    StoreConfig({300, 2048, 1, 0, 1, 0, 1, 0, 5});
    Open();
    EXPECT_EQ(platform.Journal(),
              (std::vector<std::string>{
                  "WinOpenWindowDC(1280)", "DevQueryCaps(1536,CAPS_HORIZONTAL_FONT_RES,1)", "WinSetPresParam(ID_DESCRIPTION,PP_FONTNAMESIZE,11,12.Tms Rmn)",
                  "WinSetPresParam(ID_DESCRIPTION,PP_FOREGROUNDCOLOR,4,16711680)", "WinSendMsg(ID_BEANCOUNT,BM_SETCHECK,1,0)",
                  "WinSetDlgItemShort(1280,ID_MINIMUMSIZE,2048,0)", "WinSetDlgItemShort(1280,ID_UPDATEINTERVAL,300,0)",
                  "WinSendMsg(ID_SAVERENABLED,BM_SETCHECK,0,0)", "WinSetDlgItemShort(1280,ID_SAVERDELAY,5,0)", "WinSendMsg(ID_BLANK8514,BM_SETCHECK,1,0)",
                  "WinSendMsg(ID_BLANKVGA,BM_SETCHECK,0,0)", "WinSendMsg(ID_BLANKEGA,BM_SETCHECK,1,0)", "WinSendMsg(ID_BLANKMONO,BM_SETCHECK,0,0)"}));
}

TEST_F(DialogProcTest, SaverOnlyPlatformFillsNoMemoryControls)
{
    // Major version 20 is enough to make the dialog skip the memory controls. The counts below
    // match on the start of a call, so a value of any kind would be caught.
    osMajorVersion = 20;
    Open();
    EXPECT_EQ(platform.Count("WinSetDlgItemShort(1280,ID_MINIMUMSIZE,"), 0u);
    EXPECT_EQ(platform.Count("WinSetDlgItemShort(1280,ID_UPDATEINTERVAL,"), 0u);
    EXPECT_EQ(platform.Count("WinSendMsg(ID_BEANCOUNT,"), 0u);
    EXPECT_EQ(platform.Count("WinSetDlgItemShort(1280,ID_SAVERDELAY,300,0)"), 1u);
}

// An answer of 0 is not kept, so each of the first two openings asks. The answer 120 is cached by
// the third opening and the fourth asks nothing, which gives 3 queries in all, while the font is
// set at all 4 openings.
TEST_F(DialogProcTest, FontResolutionIsAskedUntilTheDisplayAnswers)
{
    platform.fontResolution = 0;
    Open();
    Open();
    EXPECT_EQ(platform.Count("DevQueryCaps"), 2u);
    platform.fontResolution = 120;
    Open();
    Open();
    EXPECT_EQ(platform.Count("DevQueryCaps"), 3u);
    EXPECT_EQ(cachedFontRes, 120);
    EXPECT_EQ(platform.Count("WinSetPresParam(ID_DESCRIPTION,PP_FONTNAMESIZE,11,12.Tms Rmn)"), 4u) << "the same face at any resolution";
}

TEST_F(DialogProcTest, OkWithNothingChangedStillAdjustsTheSaverAndSaves)
{
    Open();
    // Drops the calls made while filling the dialog, so the expected journal starts with the first
    // control being read.
    platform.ClearJournal();
    Press(DID_OK);
    EXPECT_EQ(SnapshotConfig(), DEFAULT_CONFIG);
    // All controls are read before anything acts on them; then the saver is told, the position and
    // the record are saved, and the dialog closes last.
    const std::vector<std::string> expected = {
        "WinSendMsg(ID_BEANCOUNT,BM_QUERYCHECK,0,0)",         "WinQueryDlgItemShort(1280,ID_MINIMUMSIZE,0)", "WinQueryDlgItemShort(1280,ID_UPDATEINTERVAL,0)",
        "WinSendMsg(ID_SAVERENABLED,BM_QUERYCHECK,0,0)",         "WinQueryDlgItemShort(1280,ID_SAVERDELAY,0)", "WinSendMsg(ID_BLANK8514,BM_QUERYCHECK,0,0)",
        "WinSendMsg(ID_BLANKVGA,BM_QUERYCHECK,0,0)",         "WinSendMsg(ID_BLANKEGA,BM_QUERYCHECK,0,0)",        "WinSendMsg(ID_BLANKMONO,BM_QUERYCHECK,0,0)",
        "ADJUSTSAVER(1,300,1,1,1,1)",        "PrfWriteProfileData(-1,Orvane,Position,16)",
        "PrfWriteProfileData(-1,Orvane,Config,18)", "WinDismissDlg(1280,1)"};
    EXPECT_EQ(platform.Journal(), expected);
}

// An absent saver suppresses only the call to it. The typed delay of 5 is still clamped to 15,
// stored and written to the profile.
TEST_F(DialogProcTest, OkWithoutTheSaverStoresAndSavesButDoesNotCallIt)
{
    saverInstalled = 0;
    Open();
    platform.numbers[ID_SAVERDELAY] = 5;
    platform.checks[ID_BLANKVGA] = 0;
    Press(DID_OK);
    EXPECT_EQ(ConfigRecord.saverDelay, 15);
    EXPECT_EQ(ConfigRecord.blankVGA, 0);
    EXPECT_EQ(platform.Count("ADJUSTSAVER"), 0u);
    EXPECT_EQ(platform.Count("PrfWriteProfileData(-1,Orvane,Config,18)"), 1u);
}

TEST_F(DialogProcTest, OkHandsTheClampedValuesToTheSaver)
{
    Open();
    // The mask leaves 34463, the 16 bits that a number field can deliver, and the clamp brings
    // that down to 3600.
    platform.numbers[ID_SAVERDELAY] = 99999 & 0xFFFF;
    platform.checks[ID_SAVERENABLED] = 0;
    platform.checks[ID_BLANKEGA] = 0;
    Press(DID_OK);
    // The arguments follow the order enabled, delay, 8514, VGA, EGA, mono, so the cleared EGA box
    // is the fifth.
    EXPECT_EQ(platform.Calls("ADJUSTSAVER"), std::vector<std::string>{"ADJUSTSAVER(0,3600,1,1,0,1)"});
}

TEST_F(DialogProcTest, CancelAfterEditsChangesNothing)
{
    Open();
    platform.numbers[ID_SAVERDELAY] = 20;
    platform.checks[ID_BEANCOUNT] = 1;
    platform.ClearJournal();
    Press(DID_CANCEL);
    EXPECT_EQ(SnapshotConfig(), DEFAULT_CONFIG);
    // The dismissal is the only call: no control is read, the saver is not called and nothing is
    // saved.
    EXPECT_EQ(platform.Journal(), std::vector<std::string>{"WinDismissDlg(1280,1)"});
}

TEST_F(DialogProcTest, TerminateDropsEditsAndClosesTheProgram)
{
    Open();
    platform.numbers[ID_SAVERDELAY] = 20;
    platform.ClearJournal();
    Press(ID_TERMINATE);
    EXPECT_EQ(SnapshotConfig(), DEFAULT_CONFIG);
    // The dialog is dismissed before the close message goes to the client window, and the edits
    // are neither read nor saved.
    EXPECT_EQ(platform.Journal(),
              (std::vector<std::string>{"WinDismissDlg(1280,1)", "WinSendMsg(769,WM_CLOSE,0,0)"}));
}

TEST_F(DialogProcTest, OtherCommandsLeaveTheDialogOpen)
{
    // Ids of real controls are included because a click on a check box also arrives as a command
    // and must not close the dialog.
    for (USHORT command : {0, ID_BEANCOUNT, ID_BLANKVGA, 999}) {
        platform.ClearJournal();
        Press(command);
        EXPECT_TRUE(platform.Journal().empty()) << command;
    }
}

TEST_F(DialogProcTest, OtherMessagesGoToDefaultDialogProcessing)
{
    // 0x5A5A is the fake's result for default processing, so seeing it here shows that the result
    // is handed back unchanged.
    EXPECT_EQ(SettingsDlgProc(dialog, WM_CHAR, 1, 2), 0x5A5Au);
    EXPECT_EQ(platform.Journal(), std::vector<std::string>{"WinDefDlgProc(1280,WM_CHAR,1,2)"});
}

} // namespace
