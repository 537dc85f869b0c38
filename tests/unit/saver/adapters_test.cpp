// SPDX-License-Identifier: MIT
// The adapter routines against a bus that journals every port access in
// order and answers reads from a script: the exact sequences, the guard flags,
// the monochrome probe's limits and threshold, and refused requests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "adapter_routines.h"
#include "platform/port_bus.h"
#include "shared_data.h"

namespace {

// The letters are what PrintTo shows in a failure message.
enum class Op : char { Request = 'Q', Release = 'R', In = 'I', Out = 'O' };

// Equality compares all four fields, so those that don't apply must be the same on both sides:
// last is 0 for reads and writes, value is 0 for ranges.
struct PortAccess {
    Op op;
    USHORT port; // the first port of a range
    USHORT last; // the last port of a range
    BYTE value;  // read or written
    bool operator==(const PortAccess&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints journal entries with it. A read of
// 0xFF from 0x3BA shows as "I 3ba=ff"; the cast to int keeps the byte from being printed as a
// character.
void PrintTo(const PortAccess& a, std::ostream* os)
{
    *os << static_cast<char>(a.op) << std::hex << " " << a.port;
    if (a.op == Op::Request || a.op == Op::Release)
        *os << "-" << a.last;
    else
        *os << "=" << int(a.value);
}

// These four builders are used both by the bus for its journal and by the tests for their
// expectations, so the unused fields agree.
PortAccess Request(USHORT first, USHORT last) { return {Op::Request, first, last, 0}; }
PortAccess Release(USHORT first, USHORT last) { return {Op::Release, first, last, 0}; }
PortAccess In(USHORT port, BYTE value) { return {Op::In, port, 0, value}; }
PortAccess Out(USHORT port, BYTE value) { return {Op::Out, port, 0, value}; }

// Stands in for the hardware. Tests script it through answer and refusal, then compare the
// journal, in which the order of entries is part of the expectation.
class RecordingBus : public PortBus {
public:
    std::vector<PortAccess> journal;
    // 0xFF from every port is a machine on which nothing answers.
    std::function<BYTE(USHORT)> answer = [](USHORT) -> BYTE { return 0xFF; };
    // Zero grants the request. A nonzero value refuses requests only; a release still returns 0.
    USHORT refusal = 0; // what a request returns
    int nonzeroReserved = 0;

    USHORT Access(USHORT reserved, USHORT release, USHORT first, USHORT last) override
    {
        // Adds 1 for each call with a nonzero reserved word; the fixture's destructor checks the
        // total.
        nonzeroReserved += reserved != 0;
        journal.push_back(release == PORTS_RELEASE ? Release(first, last) : Request(first, last));
        return release == PORTS_RELEASE ? 0 : refusal;
    }
    BYTE In(USHORT port) override
    {
        // The answer is computed before the read is journalled. MonoAnswering depends on this
        // order: it takes the last journal entry to be the index write that came just before.
        BYTE value = answer(port);
        // The :: is needed because inside the class In names the member function, not the builder.
        journal.push_back(::In(port, value));
        return value;
    }
    void Out(USHORT port, BYTE value) override { journal.push_back(::Out(port, value)); }
};

// Gives each test a fresh bus and shared area, and puts the earlier bus back at the end.
class AdapterTest : public ::testing::Test {
protected:
    // bus is declared before previous_, so it is already constructed when its address is handed
    // over here.
    AdapterTest() : previous_(SetPortBus(&bus))
    {
        InitialiseSaverData(*area_);
        UseSaverData(area_.get());
    }
    ~AdapterTest() override
    {
        // Checked here, the rule holds for each test built on this fixture without a line of its
        // own.
        EXPECT_EQ(bus.nonzeroReserved, 0) << "DosPortAccess takes reserved word 0";
        // Must come before the members are destroyed, or the port layer would keep a pointer to a
        // dead bus.
        SetPortBus(previous_);
        UseSaverData(nullptr);
    }

    TessmirShared& Data() { return *area_; }
    // Returns the journal so far and starts a new one.
    std::vector<PortAccess> Take() { return std::exchange(bus.journal, {}); }

    RecordingBus bus;

private:
    PortBus* previous_;
    std::unique_ptr<TessmirShared> area_ = std::make_unique<TessmirShared>();
};

// ---- palettes ------------------------------------------------------------------

struct PaletteCase {
    const char* name;
    void (*blank)();
    void (*restore)();
    USHORT readIndex;
    USHORT writeIndex;
    USHORT data;
    // Pointers to members pick the flag and the copy within whichever shared area the test has, so
    // a table row needs no area of its own.
    std::atomic<uint16_t> TessmirShared::*saved;
    uint8_t (TessmirShared::*copy)[768];
};

// In both rows the three ports follow one another, so a range from readIndex to data takes in
// writeIndex, and one from writeIndex to data leaves readIndex out.
const PaletteCase PALETTES[] = {
    {"Dac8514", Blank8514Dac, Restore8514Dac, 0x2EB, 0x2EC, 0x2ED, &TessmirShared::dac8514Saved,
     &TessmirShared::dac8514Copy},
    {"DacVga", BlankVgaDac, RestoreVgaDac, 0x3C7, 0x3C8, 0x3C9, &TessmirShared::dacVgaSaved,
     &TessmirShared::dacVgaCopy},
};

class PaletteTest : public AdapterTest, public ::testing::WithParamInterface<PaletteCase> {
protected:
    const PaletteCase& dac = GetParam();

    // The DAC's data port delivers first + 0, first + 1, ... (mod 64).
    void PaletteStartsAt(int first)
    {
        // next lives in the lambda and moves on with each read of the data port, over as many
        // calls as are made. Starting at 5 it delivers 5, 6, ... 63, 0, 1 and so on; other ports
        // read 0xFF.
        bus.answer = [this, next = first](USHORT port) mutable -> BYTE {
            return port == dac.data ? static_cast<BYTE>(next++ % 64) : 0xFF;
        };
    }
    // The same bytes as PaletteStartsAt delivers, computed by position: with first = 5, byte 58 is
    // 63 and byte 59 is 0.
    static std::vector<BYTE> Palette(int first)
    {
        std::vector<BYTE> bytes;
        for (int i = 0; i < 768; ++i)
            bytes.push_back(static_cast<BYTE>((first + i) % 64));
        return bytes;
    }
    // The palette is read out completely before the first black byte is written. One request and
    // one release enclose everything: 1 + 1 + 768 + 1 + 768 + 1 = 1540 accesses.
    std::vector<PortAccess> BlankSequence(int first) const
    {
        std::vector<PortAccess> expected{Request(dac.readIndex, dac.data), Out(dac.readIndex, 0)};
        for (BYTE b : Palette(first))
            expected.push_back(In(dac.data, b));
        expected.push_back(Out(dac.writeIndex, 0));
        expected.insert(expected.end(), 768, Out(dac.data, 0));
        expected.push_back(Release(dac.readIndex, dac.data));
        return expected;
    }
    // Asks only for the write index and data ports, as nothing is read: 1 + 1 + 768 + 1 = 771
    // accesses.
    std::vector<PortAccess> RestoreSequence(int first) const
    {
        std::vector<PortAccess> expected{Request(dac.writeIndex, dac.data), Out(dac.writeIndex, 0)};
        for (BYTE b : Palette(first))
            expected.push_back(Out(dac.data, b));
        expected.push_back(Release(dac.writeIndex, dac.data));
        return expected;
    }
    uint16_t Saved() { return (Data().*dac.saved).load(); }
    std::vector<BYTE> Copy() { return {std::begin(Data().*dac.copy), std::end(Data().*dac.copy)}; }
};

// The flag says that the copy is valid: the blank sets it after saving, and a completed restore
// clears it.
TEST_P(PaletteTest, BlankSavesAndBlackensThenRestoreWritesTheCopyBackFromEntryZero)
{
    PaletteStartsAt(5);
    dac.blank();
    std::vector<PortAccess> blank = Take();
    EXPECT_EQ(blank.size(), 2u + 1 + 768 + 1 + 768);
    EXPECT_EQ(blank, BlankSequence(5));
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(Copy(), Palette(5));

    dac.restore();
    std::vector<PortAccess> restore = Take();
    EXPECT_EQ(restore.size(), 2u + 1 + 768);
    EXPECT_EQ(restore, RestoreSequence(5));
    EXPECT_EQ(Saved(), 0);
}

TEST_P(PaletteTest, SecondBlankDoesNothingAndTheCopyKeepsThePaletteFromBeforeTheFirst)
{
    PaletteStartsAt(5);
    dac.blank();
    Take();
    // A different palette makes a second save visible: the copy would begin with 40 instead of 5.
    // On a real DAC the second save would read black and lose the picture's colours.
    PaletteStartsAt(40);
    dac.blank();
    // Not even a request is made, so the flag is tested before the ports are asked for.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Copy(), Palette(5));
    dac.restore();
    EXPECT_EQ(Take(), RestoreSequence(5));
}

// With the flag clear there is no copy to write, and the ports aren't requested.
TEST_P(PaletteTest, RestoreWithoutBlankWritesNothing)
{
    dac.restore();
    dac.restore();
    EXPECT_TRUE(Take().empty());
}

// A refused request has no matching release, since nothing was granted. The flag stays 0, so the
// later restore doesn't write a copy that was never taken.
TEST_P(PaletteTest, RefusedBlankTouchesNoPortAndLeavesThePaletteUnsaved)
{
    bus.refusal = 5;
    dac.blank();
    EXPECT_EQ(Take(), (std::vector<PortAccess>{Request(dac.readIndex, dac.data)}));
    EXPECT_EQ(Saved(), 0);
    bus.refusal = 0;
    dac.restore();
    EXPECT_TRUE(Take().empty());
}

// The flag may be cleared only once the palette is written. Clearing it on a refusal would let the
// next blank save a black palette over the good copy.
TEST_P(PaletteTest, RefusedRestoreKeepsTheFlagSoALaterRestorePutsThePaletteBack)
{
    PaletteStartsAt(9);
    dac.blank();
    Take();
    bus.refusal = 5;
    dac.restore();
    EXPECT_EQ(Take(), (std::vector<PortAccess>{Request(dac.writeIndex, dac.data)}));
    EXPECT_EQ(Saved(), 1);

    bus.refusal = 0;
    dac.blank(); // still saved: keeps the copy
    dac.restore();
    EXPECT_EQ(Take(), RestoreSequence(9));
    EXPECT_EQ(Saved(), 0);
}

// GoogleTest allows only letters, digits and underscores in these generated names, which the
// table's names keep to.
INSTANTIATE_TEST_SUITE_P(Adapters, PaletteTest, ::testing::ValuesIn(PALETTES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- EGA attribute controller ------------------------------------------------

std::vector<PortAccess> AttributeSequence(BYTE value)
{
    // Reading the status port, 0x3BA in monochrome or 0x3DA in colour, resets the attribute
    // controller so that it takes the next write to 0x3C0 as an index. Both are read, so either
    // addressing works, and the one range also covers 0x3C0. The 0xFF values are the bus's default
    // answer.
    return {Request(0x3BA, 0x3DA), In(0x3BA, 0xFF), In(0x3DA, 0xFF), Out(0x3C0, value), Release(0x3BA, 0x3DA)};
}

TEST_F(AdapterTest, EgaBlankReadsBothStatusPortsThenClearsThePaletteAddressSource)
{
    BlankEgaAttr();
    EXPECT_EQ(Take(), AttributeSequence(0x00));
}

// No flag guards this routine: each call writes 0x20, bit 5 of the index, whether or not a blank
// came before.
TEST_F(AdapterTest, EgaRestoreSetsThePaletteAddressSourceEvenWithoutABlank)
{
    UnblankEgaAttr();
    UnblankEgaAttr();
    std::vector<PortAccess> twice = AttributeSequence(0x20);
    // A copy is needed because a vector can't insert a range of its own elements into itself.
    std::vector<PortAccess> once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Take(), twice);
}

TEST_F(AdapterTest, RefusedEgaRequestTouchesNoPort)
{
    bus.refusal = 5;
    BlankEgaAttr();
    UnblankEgaAttr();
    EXPECT_EQ(Take(), (std::vector<PortAccess>{Request(0x3BA, 0x3DA), Request(0x3BA, 0x3DA)}));
}

// ---- monochrome probe ------------------------------------------------------------

// A monochrome adapter whose status bit 7 flips on every read (starting at 0)
// and whose light pen latched `address`.
std::function<BYTE(USHORT)> MonoAnswering(unsigned address, std::vector<PortAccess>& journal)
{
    // retrace starts at 0x80 and is flipped before it is returned, so the first read gives 0x00.
    // The journal is held by reference, so the lambda sees each entry as the bus adds it.
    return [address, &journal, retrace = BYTE(0x80)](USHORT port) mutable -> BYTE {
        if (port == 0x3BA)
            return retrace ^= 0x80;
        BYTE index = journal.back().value; // the index written just before
        // Index 0x10 yields the address's high byte, any other index its low byte: 3915 is 0x0F4B,
        // so 0x0F and then 0x4B.
        return index == 0x10 ? BYTE(address >> 8) : BYTE(address & 0xFF);
    };
}

std::vector<PortAccess> ProbeSequence(unsigned address)
{
    // The first read tells whether an adapter is there, the next waits for bit 7 to be set and the
    // third for it to clear. Then the light pen latch is reset and triggered, and registers 0x10
    // and 0x11 give the address that was latched.
    return {In(0x3BA, 0x00),  In(0x3BA, 0x80),  In(0x3BA, 0x00),
            Out(0x3BB, 0),    Out(0x3B9, 0),    Out(0x3B4, 0x10),
            In(0x3B5, BYTE(address >> 8)), Out(0x3B4, 0x11), In(0x3B5, BYTE(address & 0xFF))};
}

// 0xFF means that no adapter answers, so the probe doesn't enter its waits.
TEST_F(AdapterTest, ProbeReturnsZeroAfterOneReadWhenNothingAnswers)
{
    EXPECT_EQ(ProbeMonoRows(), 0);
    EXPECT_EQ(Take(), (std::vector<PortAccess>{In(0x3BA, 0xFF)}));
}

// Only bit 7 decides which wait gets stuck. With 0x00 or 0x7F it is the first: 1 + 65535 reads.
// With 0x80 or 0xFE the first wait ends after one read and the second runs out: 1 + 1 + 65535.
struct StuckStatusCase {
    BYTE status;
    size_t reads; // before the probe gives up
};

class StuckStatusTest : public AdapterTest, public ::testing::WithParamInterface<StuckStatusCase> {};

TEST_P(StuckStatusTest, ProbeGivesUpAfter65535ReadsOfAWait)
{
    // GetParam is static, so the lambda needs no capture.
    bus.answer = [](USHORT) -> BYTE { return GetParam().status; };
    EXPECT_EQ(ProbeMonoRows(), 0);
    std::vector<PortAccess> journal = Take();
    EXPECT_EQ(journal.size(), GetParam().reads);
    EXPECT_EQ(journal, std::vector<PortAccess>(GetParam().reads, In(0x3BA, GetParam().status)));
}

INSTANTIATE_TEST_SUITE_P(Adapters, StuckStatusTest,
                         ::testing::Values(StuckStatusCase{0x00, 1 + 65535}, StuckStatusCase{0x80, 1 + 1 + 65535},
                                           StuckStatusCase{0x7F, 1 + 65535}, StuckStatusCase{0xFE, 1 + 1 + 65535}));

// The answer changes between 2559 (0x09FF), still 25 rows, and 2560 (0x0A00), the first address
// taken for 87.
struct LatchCase {
    unsigned address;
    uint16_t rows;
};

class LatchTest : public AdapterTest, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(LatchTest, ProbeTellsTextFromGraphicsByTheLatchedAddress)
{
    // The bus's own journal is passed in, as the answers depend on the index written last.
    bus.answer = MonoAnswering(GetParam().address, bus.journal);
    EXPECT_EQ(ProbeMonoRows(), GetParam().rows);
    EXPECT_EQ(Take(), ProbeSequence(GetParam().address));
}

INSTANTIATE_TEST_SUITE_P(Adapters, LatchTest,
                         ::testing::Values(LatchCase{0, 25}, LatchCase{2000, 25}, LatchCase{2559, 25},
                                           LatchCase{2560, 87}, LatchCase{3915, 87}, LatchCase{0xFFFF, 87}));

TEST_F(AdapterTest, ProbeWaitsForTheRetraceToBeginAfterTheBeamDraws)
{
    // The status reads 0x00 four times, 0x80 four times, then 0x00: after the
    // first read, each wait takes four reads.
    int reads = 0;
    // Read 1 finds an adapter, reads 2 to 5 wait until 0x80 appears, and reads 6 to 9 wait until
    // it is gone. The other ports answer 0, so the latched address is 0 and the result 25.
    bus.answer = [&reads](USHORT port) -> BYTE {
        if (port != 0x3BA)
            return 0;
        ++reads;
        return reads >= 5 && reads <= 8 ? 0x80 : 0x00;
    };
    EXPECT_EQ(ProbeMonoRows(), 25);
    EXPECT_EQ(reads, 9);
}

// ---- monochrome blank and restore ---------------------------------------------------

TEST_F(AdapterTest, MonoBlankProbesThenSetsRowsDisplayedToZero)
{
    bus.answer = MonoAnswering(3915, bus.journal);
    BlankMonoCrtc();
    // One range covers the probe's ports and the CRTC pair, so the probe makes no request of its
    // own and must be called with the ports already granted.
    std::vector<PortAccess> expected{Request(0x3B4, 0x3BB)};
    for (const PortAccess& a : ProbeSequence(3915))
        expected.push_back(a);
    // Register 6 is rows displayed; its old value isn't read back but inferred from the probe,
    // which is why monoRows has to be kept.
    expected.insert(expected.end(), {Out(0x3B4, 6), Out(0x3B5, 0), Release(0x3B4, 0x3BB)});
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(Data().monoBlanked.load(), 1);
    EXPECT_EQ(Data().monoRows.load(), 87);
}

TEST_F(AdapterTest, MonoBlankWithoutAnAdapterWritesNoCrtcAndForgetsTheLastRows)
{
    // Leftovers of an earlier blank: they must be cleared, or the restore at the end would write
    // 25 rows to an adapter that no longer answers.
    Data().monoBlanked = 1;
    Data().monoRows = 25;
    BlankMonoCrtc();
    EXPECT_EQ(Take(), (std::vector<PortAccess>{Request(0x3B4, 0x3BB), In(0x3BA, 0xFF), Release(0x3B4, 0x3BB)}));
    EXPECT_EQ(Data().monoBlanked.load(), 0);
    EXPECT_EQ(Data().monoRows.load(), 0);
    UnblankMonoCrtc();
    EXPECT_TRUE(Take().empty());
}

TEST_F(AdapterTest, RefusedMonoBlankTouchesNoPortAndLeavesNothingToRestore)
{
    Data().monoBlanked = 1;
    Data().monoRows = 25;
    bus.refusal = 5;
    BlankMonoCrtc();
    EXPECT_EQ(Take(), (std::vector<PortAccess>{Request(0x3B4, 0x3BB)}));
    // Unlike a palette's flag, this one is cleared even by a refused blank, so the restore that
    // follows makes no request.
    EXPECT_EQ(Data().monoBlanked.load(), 0);
    bus.refusal = 0;
    UnblankMonoCrtc();
    EXPECT_TRUE(Take().empty());
}

// The restore keeps the flag, so repeating it writes the rows again; the palettes restore once
// only. It asks for just 0x3B4 to 0x3B5, since it doesn't probe.
TEST_F(AdapterTest, EveryMonoRestoreWritesTheRowsBackAndLeavesTheFlagSet)
{
    bus.answer = MonoAnswering(1999, bus.journal);
    BlankMonoCrtc();
    Take();
    UnblankMonoCrtc();
    UnblankMonoCrtc();
    std::vector<PortAccess> once{Request(0x3B4, 0x3B5), Out(0x3B4, 6), Out(0x3B5, 25), Release(0x3B4, 0x3B5)};
    std::vector<PortAccess> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Take(), twice);
    EXPECT_EQ(Data().monoBlanked.load(), 1);
}

TEST_F(AdapterTest, RefusedMonoRestoreTouchesNoPort)
{
    // The state is set by hand, as if a blank had succeeded, so the journal holds only the
    // restore's request.
    Data().monoBlanked = 1;
    Data().monoRows = 87;
    bus.refusal = 5;
    UnblankMonoCrtc();
    EXPECT_EQ(Take(), (std::vector<PortAccess>{Request(0x3B4, 0x3B5)}));
}

} // namespace
