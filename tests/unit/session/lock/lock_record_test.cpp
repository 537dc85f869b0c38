// SPDX-License-Identifier: MIT
// The display's lock record as the next copy reads it: missing, our own, a
// locker that ended or whose number another process has now, and anything
// else in its place, which reads as locked with no locker to trust.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "session/lock_record.h"

namespace fs = std::filesystem;

namespace {

// The processes of the fake: 4242 started at tick 1000, 77 at tick 5.
unsigned long long FakeStart(pid_t pid) { return pid == 4242 ? 1000 : pid == 77 ? 5 : 0; }

// Gives each test a new folder of its own and removes it with whatever is left inside, be it a
// file, a directory or a link.
class LockRecordTest : public testing::Test {
protected:
    ~LockRecordTest() override { fs::remove_all(folder_); }

    // Writes the text directly, past WriteLockRecord, so that malformed records can be made. The
    // stream is a temporary and closes at the end of its statement, so the text is in the file
    // before it is read. The chmod is needed because a new file's mode depends on the umask and a
    // rewritten file keeps its old one.
    void Put(const std::string& text, mode_t mode = 0600)
    {
        std::ofstream(path_) << text;
        chmod(path_.c_str(), mode);
    }
    // Start times come from FakeStart, so the result does not depend on which processes happen to
    // run on the machine.
    LockRecordRead Read() { return ReadLockRecord(path_, FakeStart); }

    static std::string MakeFolder()
    {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X characters.
        char pattern[] = "/tmp/tessmir-lock-test-XXXXXX";
        return mkdtemp(pattern);
    }
    // Must stay above path_, which is built from it; members are initialised in the order of
    // declaration.
    const std::string folder_ = MakeFolder();
    const std::string path_ = folder_ + "/tessmir-lock@:41";
};

TEST_F(LockRecordTest, AMissingRecordIsNoLock) { EXPECT_EQ(Read().state, LockRecordState::Unlocked); }

TEST_F(LockRecordTest, WhatIsWrittenIsReadBackWholeAndMode0600)
{
    ASSERT_TRUE(WriteLockRecord(path_, {4242, 1000}));
    struct stat status {};
    ASSERT_EQ(stat(path_.c_str(), &status), 0);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so one of those
    // set by mistake would fail too.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    const LockRecordRead read = Read();
    EXPECT_EQ(read.state, LockRecordState::Locked);
    EXPECT_EQ(read.record.locker, 4242);
    EXPECT_EQ(read.record.started, 1000u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary file is left beside it";

    RemoveLockRecord(path_);
    EXPECT_EQ(Read().state, LockRecordState::Unlocked);
}

TEST_F(LockRecordTest, ALockerIsBelievedOnlyWhileItsNumberNamesTheProcessThatStartedThen)
{
    // A locker is believed when the start time on record equals the one its number has now. For
    // {77, 1000} the process 77 started at 5, so the locker reads as 0; 999 has no process and
    // gives 0 against 1000. In {0, 0} the times would match, yet the result still names no locker.
    const struct {
        const char* name;
        LockRecord written;
        pid_t believed;
    } cases[] = {
        {"the locker runs", {4242, 1000}, 4242},
        {"its number is another process's now", {77, 1000}, 0},
        {"it ended, nobody has its number", {999, 1000}, 0},
        {"no start time", {4242, 0}, 0},
        {"none ran", {0, 0}, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteLockRecord(path_, c.written)) << c.name;
        const LockRecordRead read = Read();
        // A locker that is not believed does not undo the lock: the state stays Locked and just
        // the number is cleared.
        EXPECT_EQ(read.state, LockRecordState::Locked) << c.name << ": still locked";
        EXPECT_EQ(read.record.locker, c.believed) << c.name;
    }
}

TEST_F(LockRecordTest, AnythingElseInItsPlaceReadsAsLockedWithNoLockerToTrust)
{
    // The one accepted form is a single line with the word, two numbers and a closing newline.
    // 99999999999 is beyond a 32-bit process number, whose most is 2147483647. The last case has a
    // valid text, so its mode alone makes it fail.
    const struct {
        const char* name;
        const char* text;
        mode_t mode;
        const char* why;
    } cases[] = {
        {"garbage", "\x01\x02garbage", 0600, "is not a lock record"},
        {"empty", "", 0600, "is not a lock record"},
        {"a line too few", "locked 4242\n", 0600, "is not a lock record"},
        {"more after the line", "locked 4242 1000\nlocked 77 5\n", 0600, "is not a lock record"},
        {"no newline", "locked 4242 1000", 0600, "is not a lock record"},
        {"a negative number", "locked -1 1000\n", 0600, "is not a lock record"},
        {"a number too big", "locked 99999999999 1000\n", 0600, "is not a lock record"},
        {"readable by others", "locked 4242 1000\n", 0644, "is not this user's own, mode 0600"},
    };
    for (const auto& c : cases) {
        Put(c.text, c.mode);
        const LockRecordRead read = Read();
        EXPECT_EQ(read.state, LockRecordState::Untrusted) << c.name;
        EXPECT_EQ(read.record.locker, 0) << c.name;
        EXPECT_EQ(read.why, path_ + " " + c.why) << c.name;
    }
    // The file has to go first, as a directory cannot be created over it.
    fs::remove(path_);
    fs::create_directory(path_);
    EXPECT_EQ(Read().why, path_ + " is not a regular file");
    fs::remove(path_);
    // The link's target does not exist. Following it would look like a missing record and read as
    // Unlocked, so Untrusted shows that the link itself was judged.
    fs::create_symlink(folder_ + "/elsewhere", path_);
    EXPECT_EQ(Read().state, LockRecordState::Untrusted) << "a link is never followed";
}

TEST(ProcessStartTimeTest, ThisProcessHasOneAndNoProcessHasNone)
{
    EXPECT_GT(ProcessStartTime(getpid()), 0u);
    // The start time must be the same at each reading, since a record is matched against it by
    // equality.
    EXPECT_EQ(ProcessStartTime(getpid()), ProcessStartTime(getpid()));
    // Zero stands for no start time, which is also the answer for numbers that can name no single
    // process.
    EXPECT_EQ(ProcessStartTime(0), 0u);
    EXPECT_EQ(ProcessStartTime(-5), 0u);
}

} // namespace
