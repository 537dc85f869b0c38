// SPDX-License-Identifier: MIT
// The per-user shared area: made fresh with the initial values, shared by the
// processes that hold it, made once when processes start together, made fresh
// again when its last user has ended, and never
// trusted when it is not our own or not of this layout; then the library
// keeps working on a private area.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/saver_host.h"
#include "private_runtime.h"
#include "shared_data.h"
#include "tessmir.h"

namespace {

constexpr const char* AREA = "tessmir.shared";

// Reads through a symbolic link, so for a linked area it gives the contents of the target.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Accepts any contents, for a test that is about sharing and not about the trust check.
bool TrustAll(const void*) { return true; }
void InitialiseArea(void* area) { InitialiseSaverData(*static_cast<TessmirShared*>(area)); }
bool Trusted(const void* area) { return SaverDataTrusted(*static_cast<const TessmirShared*>(area)); }

// Goes to the platform layer directly, past the library's own pointer. Each call makes a mapping
// of its own, which the caller gives back with Unmap; the result is null if the area is refused.
TessmirShared* Map()
{
    return static_cast<TessmirShared*>(saverhost::MapSharedArea(AREA, sizeof(TessmirShared), InitialiseArea, Trusted));
}

void Unmap(TessmirShared* area) { munmap(area, sizeof(TessmirShared)); }

class SharedArea : public ::testing::Test {
protected:
    // Passing null puts the library back on its private area. Its address is noted before anything
    // is attached, as UsingPrivateArea later compares against it.
    SharedArea()
    {
        UseSaverData(nullptr);
        privateArea_ = &SaverData();
    }
    // Takes the library off the shared area, so that the next test does not start on this one's
    // state.
    ~SharedArea() override { UseSaverData(nullptr); }

    // The file name is the area name, an @ and the display without its screen number.
    std::string Path() const { return folder_ + "/" + AREA + "@:41"; }
    bool UsingPrivateArea() { return &SaverData() == privateArea_; }

private:
    PrivateRuntime runtime_;
    ScopedVariable tmp_{"TMPDIR", std::getenv("TMPDIR")};
    TessmirShared* privateArea_ = nullptr;

protected:
    // Must stay declared after runtime_: members are initialised in the order of declaration, and
    // this one calls runtime_.
    const std::string folder_ = runtime_.Folder();
};

TEST_F(SharedArea, FirstProcessMakesItWithTheInitialValuesAsAFileOnlyWeMayUse)
{
    AttachSharedSaverData();

    ASSERT_FALSE(UsingPrivateArea());
    TessmirShared& data = SaverData();
    EXPECT_EQ(data.countdown, -1);
    EXPECT_EQ(data.countdownReload, 32767);
    EXPECT_STREQ(data.moduleName, "TESSMIR");
    EXPECT_EQ(data.saverEnabled, 0);
    EXPECT_EQ(data.screenBlanked, 0);
    EXPECT_EQ(data.dacVgaSaved, 0);
    struct stat status {};
    // lstat does not follow a link, so a symbolic link in this place would fail the regular-file
    // check below.
    ASSERT_EQ(lstat(Path().c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // The mask covers the set-id and sticky bits too, so the mode has to be exactly 0600.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_uid, geteuid());
    EXPECT_EQ(status.st_size, static_cast<off_t>(sizeof(TessmirShared)));
}

TEST_F(SharedArea, TheNextMappingSharesTheStateAndMakesNothingAnew)
{
    TessmirShared* first = Map();
    ASSERT_NE(first, nullptr);
    first->countdown = 42;

    int made = 0;
    // The initialiser is passed as a plain function, so the lambda cannot capture made; it reaches
    // the counter through a static pointer.
    static int* counter = &made;
    auto* second = static_cast<TessmirShared*>(saverhost::MapSharedArea(
        AREA, sizeof(TessmirShared), [](void*) { ++*counter; }, TrustAll));

    ASSERT_NE(second, nullptr);
    // Two mappings of the same file have different addresses. The writes below, seen from the
    // other side, show that the memory behind them is one.
    EXPECT_NE(second, first);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(second->countdown, 42);
    second->screenBlanked = 1;
    EXPECT_EQ(first->screenBlanked, 1);
    Unmap(first);
    Unmap(second);
}

// Each X display has an area of its own: a copy on another display never
// changes this one's countdown or screen.
TEST_F(SharedArea, EachDisplayHasItsOwnArea)
{
    TessmirShared* first = Map();
    ASSERT_NE(first, nullptr);
    first->countdown = 42;
    first->screenBlanked = 1;

    // The host part and the screen number are dropped from the display, so unix:42.0 gives the
    // file ending in @:42.
    setenv("DISPLAY", "unix:42.0", 1);
    TessmirShared* other = Map();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->countdown, -1);
    EXPECT_EQ(other->screenBlanked, 0);
    other->countdown = 7;
    EXPECT_EQ(access((folder_ + "/" + AREA + "@:42").c_str(), F_OK), 0);

    setenv("DISPLAY", ":41.1", 1); // another screen of the first display
    // The first mapping is still held here, so the area is in use and keeps its 42 instead of
    // starting afresh.
    TessmirShared* again = Map();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->countdown, 42);
    EXPECT_EQ(again->screenBlanked, 1);
    for (TessmirShared* area : {first, other, again})
        Unmap(area);
}

// Children that map the area when the gate closes, each add one to the
// countdown, report on `done` and hold the area until `release` closes.
std::vector<pid_t> StartUsers(int count, const int (&gate)[2], const int (&done)[2], const int (&release)[2])
{
    std::vector<pid_t> children;
    std::fflush(nullptr); // the children leave by _exit and must not repeat our output
    for (int i = 0; i < count; ++i) {
        pid_t child = fork();
        if (child == 0) {
            // A read on a pipe sees the end only when no process has the write end open. A child
            // that kept its own copy of gate[1] or release[1] would wait for itself forever.
            for (int unused : {gate[1], done[0], release[1]})
                close(unused);
            char byte = 0;
            // Nothing is ever written to the gate; the read returns 0 when the last write end is
            // closed, which lets the children go at nearly the same moment.
            bool opened = read(gate[0], &byte, 1) == 0;
            TessmirShared* area = opened ? Map() : nullptr;
            // An atomic addition, so increments from several processes at once are not lost.
            if (area)
                area->countdown.fetch_add(1);
            (void)!write(done[1], &byte, 1);
            (void)!read(release[0], &byte, 1);
            // Leaves without running destructors or the rest of the test program in the child. The
            // status tells the parent whether the mapping worked.
            _exit(area ? 0 : 1);
        }
        children.push_back(child);
    }
    return children;
}

TEST_F(SharedArea, ProcessesStartingTogetherEndUpOnOneArea)
{
    constexpr int CHILDREN = 8;
    int gate[2], done[2], release[2];
    ASSERT_EQ(pipe(gate), 0);
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children = StartUsers(CHILDREN, gate, done, release);
    // The parent's write end is the last to go once the children have closed theirs, so this
    // starts them all.
    close(gate[1]);
    for (int i = 0; i < CHILDREN; ++i) {
        char byte;
        // One byte from each child: after the loop all of them have mapped the area and added
        // their one.
        ASSERT_EQ(read(done[0], &byte, 1), 1);
    }

    // Mapped while the children still hold the area. If they had ended first, the parent would get
    // a fresh one and the sum would be gone.
    TessmirShared* area = Map();
    ASSERT_NE(area, nullptr);
    // From -1, eight additions give 7. A child that had made a second area, or set this one up
    // again, would leave a smaller number.
    EXPECT_EQ(area->countdown, -1 + CHILDREN);
    // Ends the children's second read, so that they exit and can be waited for.
    close(release[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Unmap(area);
    for (int fd : {gate[0], done[0], done[1], release[0]})
        close(fd);
}

// An area whose users have all ended holds their last state (here: blanked,
// the blanking lock taken by a process that is gone); the next user starts
// from the initial values, like the first one ever.
TEST_F(SharedArea, AnAreaNoProcessHoldsStartsAfreshForTheNextUser)
{
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        TessmirShared* area = Map();
        if (area) {
            area->countdown = 42;
            area->screenBlanked = 1;
            // The child ends with the lock held, which leaves the mutex owned by a dead process.
            pthread_mutex_lock(&area->dispatchLock);
        }
        _exit(area ? 0 : 1);
    }
    int status = 0;
    // The area has no user only once the child is really gone, so the next mapping has to wait for
    // that.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TessmirShared* area = Map();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->countdown, -1);
    EXPECT_EQ(area->screenBlanked, 0);
    // A result of 0 means a free, newly made mutex. One carried over from the dead owner would
    // give an error such as EOWNERDEAD or EBUSY.
    EXPECT_EQ(pthread_mutex_trylock(&area->dispatchLock), 0);
    pthread_mutex_unlock(&area->dispatchLock);
    Unmap(area);
}

// A way to spoil an area that was made correctly.
struct SpoilCase {
    const char* name;
    // A plain function pointer, which both the named functions and the lambdas without captures
    // convert to.
    void (*spoil)(const std::string& path);
    bool needsRoot;
};

class UntrustedArea : public SharedArea, public ::testing::WithParamInterface<SpoilCase> {};

TEST_P(UntrustedArea, IsLeftAloneAndTheLibraryWorksOnAPrivateArea)
{
    if (GetParam().needsRoot && geteuid() != 0)
        GTEST_SKIP() << "only root can give the area another owner";
    // Makes a correct area first and lets go of it, so the spoiling is the only thing wrong with
    // the file.
    Unmap(Map());
    GetParam().spoil(Path());
    // Taken after the spoiling: the comparison at the end shows that a refused area is neither
    // repaired nor written to, even by the ADJUSTSAVER call.
    std::string before = ReadFile(Path());

    EXPECT_EQ(Map(), nullptr);
    // Attaching has no result to check; the refusal shows in the library still using its private
    // area, where the settings arrive as usual.
    AttachSharedSaverData();

    EXPECT_TRUE(UsingPrivateArea());
    EXPECT_EQ(ADJUSTSAVER(1, 9, 0, 0, 0, 0), 1);
    EXPECT_EQ(SaverData().countdown, 9);
    EXPECT_EQ(ReadFile(Path()), before);
}

// Overwrites four bytes at the offset and leaves the size and mode alone, so only the field's
// value can cause the refusal.
void Patch(const std::string& path, off_t offset, uint32_t value)
{
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(fd, &value, sizeof value, offset), static_cast<ssize_t>(sizeof value));
    close(fd);
}

// The target is still a correct area with the right owner and mode, so the link itself is the only
// reason to refuse it.
void ReplaceWithLink(const std::string& path)
{
    std::string target = path + ".elsewhere";
    ASSERT_EQ(rename(path.c_str(), target.c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
}

// Changing the owner needs root, which is why the rows and tests that use it are skipped for other
// users.
void GiveToNobody(const std::string& path)
{
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
}

// Each row breaks one condition. The modes 0400 and 0700 give others no access and are refused all
// the same, and the size is refused when one byte short as well as when eight bytes long.
const SpoilCase spoilCases[] = {
    {"ReadableByOthers", [](const std::string& p) { chmod(p.c_str(), 0644); }, false},
    {"ReadOnly", [](const std::string& p) { chmod(p.c_str(), 0400); }, false},
    {"Executable", [](const std::string& p) { chmod(p.c_str(), 0700); }, false},
    {"Shorter", [](const std::string& p) { (void)!truncate(p.c_str(), sizeof(TessmirShared) - 1); }, false},
    {"Longer", [](const std::string& p) { (void)!truncate(p.c_str(), sizeof(TessmirShared) + 8); }, false},
    {"Empty", [](const std::string& p) { (void)!truncate(p.c_str(), 0); }, false},
    {"ForeignMagic", [](const std::string& p) { Patch(p, offsetof(TessmirShared, magic), 0x12345678); }, false},
    {"OtherLayout", [](const std::string& p) { Patch(p, offsetof(TessmirShared, layoutSize), 64); }, false},
    {"SymbolicLink", ReplaceWithLink, false},
    {"OwnedByAnotherUser", GiveToNobody, true},
};
// The row's name becomes part of the test name, where only letters, digits and underscores may
// stand.
INSTANTIATE_TEST_SUITE_P(Rows, UntrustedArea, ::testing::ValuesIn(spoilCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SharedArea, ADirectoryInItsPlaceIsNotTrusted)
{
    // The directory belongs to us and is closed to others, so only its kind can make the mapping
    // fail.
    ASSERT_EQ(mkdir(Path().c_str(), 0700), 0);
    EXPECT_EQ(Map(), nullptr);
}

class TemporaryFolder : public SharedArea {
protected:
    // Without XDG_RUNTIME_DIR the area folder is looked for under TMPDIR, which is pointed at the
    // test's own folder to keep the real temporary folder out of it.
    TemporaryFolder()
    {
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", folder_.c_str(), 1);
    }
    // The user number in the name keeps the folders of different users apart in a shared temporary
    // folder.
    std::string Own() const { return folder_ + "/tessmir-" + std::to_string(geteuid()); }
};

TEST_F(TemporaryFolder, WithoutARuntimeFolderTheAreaLivesInAFolderOfOurOwn)
{
    // The folder does not exist before this call; asking for it also makes it, with mode 0700.
    EXPECT_EQ(saverhost::SharedAreaFolder(), Own());
    struct stat status {};
    ASSERT_EQ(lstat(Own().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    TessmirShared* area = Map();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(access((Own() + "/" + AREA + "@:41").c_str(), F_OK), 0);
    Unmap(area);
}

TEST_F(TemporaryFolder, AFolderOthersMayEnterIsNotUsed)
{
    ASSERT_EQ(mkdir(Own().c_str(), 0755), 0);
    // An empty name means that no folder is usable, and the mapping then fails instead of falling
    // back to another place.
    EXPECT_EQ(saverhost::SharedAreaFolder(), "");
    EXPECT_EQ(Map(), nullptr);
}

TEST_F(TemporaryFolder, ALinkInThePlaceOfTheFolderIsNotFollowed)
{
    std::string elsewhere = folder_ + "/elsewhere";
    // The target would be acceptable by itself, with our ownership and mode 0700, so the refusal
    // can come only from the link.
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), Own().c_str()), 0);
    EXPECT_EQ(saverhost::SharedAreaFolder(), "");
}

TEST_F(TemporaryFolder, AFolderOfAnotherUserIsNotUsed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder for another user";
    // Made with the right mode before it is given away, so the owner is the only difference from a
    // folder that would be used.
    ASSERT_EQ(mkdir(Own().c_str(), 0700), 0);
    GiveToNobody(Own());
    EXPECT_EQ(saverhost::SharedAreaFolder(), "");
}

} // namespace
