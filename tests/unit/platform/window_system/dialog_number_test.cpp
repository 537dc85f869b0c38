// SPDX-License-Identifier: MIT
// Number fields read as 16-bit decimal numbers: what each kind of text gives.
#include <gtest/gtest.h>

#include "dialog_number.h"

namespace {

// Runs ReadDialogNumber over a table of texts, checks WriteDialogNumber on chosen values, then
// joins the two in a round trip over the whole 16-bit range. A result still carries a value when
// exact is false: a number out of range gives the nearest limit, and junk after the digits leaves
// the digits read so far. The value is a SHORT in both modes, so unsigned results above 32767 show
// up as negative numbers in the table.
struct ReadCase {
    const char* text;
    bool isSigned;
    SHORT value;
    bool exact;
};

// Blanks around a number keep it exact, but a blank inside ends it. A sign needs a digit right
// after it, so "+-3" and "- 3" give 0. The twenty-digit row does not fit in 64 bits and must still
// end at the limit instead of wrapping.
const ReadCase readCases[] = {
    // text                      signed  value   exact
    {"",                         false,  0,      false},
    {"   ",                      false,  0,      false},
    {"0",                        false,  0,      true},
    {"128",                      false,  128,    true},
    {"  42  ",                   false,  42,     true},
    {"\t7\t",                    false,  7,      true},
    {"007",                      false,  7,      true},
    {"+5",                       false,  5,      true},
    {"65535",                    false,  -1,     true},  // 65535 as its bit pattern
    {"65536",                    false,  -1,     false},
    {"99999",                    false,  -1,     false},
    {"99999999999999999999",     false,  -1,     false},
    {"-5",                       false,  0,      false}, // no minus in an unsigned field
    {"abc",                      false,  0,      false},
    {"12ab",                     false,  12,     false},
    {"1 2",                      false,  1,      false},
    {"+",                        false,  0,      false},
    {"-5",                       true,   -5,     true},
    {" -32768 ",                 true,   -32768, true},
    {"-32769",                   true,   -32768, false},
    {"32767",                    true,   32767,  true},
    {"32768",                    true,   32767,  false},
    {"-",                        true,   0,      false},
    {"+-3",                      true,   0,      false},
    {"- 3",                      true,   0,      false},
};

TEST(DialogNumber, ReadsEachKindOfText)
{
    for (const ReadCase& c : readCases) {
        const DialogNumber number = ReadDialogNumber(c.text, c.isSigned);
        EXPECT_EQ(number.value, c.value) << '"' << c.text << "\" signed " << c.isSigned;
        EXPECT_EQ(number.exact, c.exact) << '"' << c.text << "\" signed " << c.isSigned;
    }
}

TEST(DialogNumber, WritesUnsignedAndSignedDecimal)
{
    EXPECT_EQ(WriteDialogNumber(0, false), "0");
    EXPECT_EQ(WriteDialogNumber(3600, false), "3600");
    EXPECT_EQ(WriteDialogNumber(65535, false), "65535");
    // The same 16 bits read as signed: 65535 - 65536 = -1.
    EXPECT_EQ(WriteDialogNumber(65535, true), "-1");
    EXPECT_EQ(WriteDialogNumber(32768, true), "-32768");
}

TEST(DialogNumber, EveryValueSurvivesWritingAndReading)
{
    // The counter is an int because a USHORT would wrap from 0xFFFF to 0 and the loop would never
    // end.
    for (int value = 0; value <= 0xFFFF; ++value) {
        for (bool isSigned : {false, true}) {
            const DialogNumber number = ReadDialogNumber(WriteDialogNumber(value, isSigned), isSigned);
            ASSERT_TRUE(number.exact) << value;
            // The cast undoes the signed storage: 40000 comes back as -25536, and as a USHORT that
            // is 40000 again.
            ASSERT_EQ(static_cast<USHORT>(number.value), value);
        }
    }
}

} // namespace
