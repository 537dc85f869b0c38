// SPDX-License-Identifier: MIT
// The per-user, per-display file behind the library's shared data area. A new area is
// built under a temporary name, filled, and only then linked to its real
// name, so no process ever sees one half made and two processes starting at
// once end up on the same area. An existing area is trusted only when it is
// our own regular file, mode 0600, of exactly the expected size, and its
// contents pass the caller's check; anything else is left alone. Every
// process that uses the area holds a read lock on the whole file for as long
// as it lives; a process that can take the write lock instead is the only
// user, so the area is left over from processes that have ended, and it sets
// the initial values again before anyone else may use it.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "display_key.h"
#include "platform/saver_host.h"

namespace saverhost {

namespace {

constexpr mode_t AREA_MODE = 0600;
constexpr mode_t FOLDER_MODE = 0700;

bool OurOwn(const struct stat& status, mode_t mode)
{
    return status.st_uid == geteuid() && (status.st_mode & 07777) == mode;
}

std::string PrivateTemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    folder += "/tessmir-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), FOLDER_MODE) != 0 && errno != EEXIST)
        return {};
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !OurOwn(status, FOLDER_MODE))
        return {};
    return folder;
}

void* MapFile(int fd, size_t size)
{
    void* area = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return area == MAP_FAILED ? nullptr : area;
}

// EEXIST when another process published its area first.
int PublishNew(const std::string& path, size_t size, void (*initialise)(void*))
{
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    void* area = nullptr;
    int error = 0;
    if (fchmod(fd, AREA_MODE) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0 || !(area = MapFile(fd, size)))
        error = errno;
    if (area) {
        initialise(area);
        munmap(area, size);
        if (link(temporary.c_str(), path.c_str()) != 0)
            error = errno;
    }
    unlink(temporary.c_str());
    close(fd);
    return error;
}

// A lock of the open file, not of the process, so that two mappings in one
// process count as two users, as two processes would.
bool LockWholeFile(int fd, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET; // l_start 0 and l_len 0: the whole file
    while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Joins the users of the area and checks it only once a lock is held: the
// only user sets the initial values again (under the write lock, so nobody
// reads them half set), and turning the write lock into a read lock is one
// step, so a process that arrives meanwhile waits until they are all set.
bool JoinUsers(int fd, void* area, void (*initialise)(void*), bool (*trusted)(const void*))
{
    if (LockWholeFile(fd, F_WRLCK, false)) {
        if (!trusted(area))
            return false;
        initialise(area);
        return LockWholeFile(fd, F_RDLCK, true);
    }
    return (errno == EAGAIN || errno == EACCES) && LockWholeFile(fd, F_RDLCK, true) && trusted(area);
}

void* MapExisting(const std::string& path, size_t size, void (*initialise)(void*), bool (*trusted)(const void*))
{
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    void* area = nullptr;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && OurOwn(status, AREA_MODE) &&
        status.st_size == static_cast<off_t>(size))
        area = MapFile(fd, size);
    if (area && !JoinUsers(fd, area, initialise, trusted)) {
        munmap(area, size);
        area = nullptr;
    }
    // A used area keeps its descriptor open: it holds the read lock. Closing
    // an unused one drops whatever lock it took.
    if (!area)
        close(fd);
    return area;
}

} // namespace

std::string SharedAreaFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return runtime;
    return PrivateTemporaryFolder();
}

std::string DisplayFilePath(const char* name)
{
    const std::string folder = SharedAreaFolder();
    return folder.empty() ? folder : folder + "/" + name + "@" + CurrentDisplayKey();
}

void* MapSharedArea(const char* name, size_t size, void (*initialise)(void*), bool (*trusted)(const void*))
{
    const std::string path = DisplayFilePath(name);
    if (path.empty())
        return nullptr;
    if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
        int error = PublishNew(path, size, initialise);
        if (error != 0 && error != EEXIST)
            return nullptr;
    }
    return MapExisting(path, size, initialise, trusted);
}

} // namespace saverhost
