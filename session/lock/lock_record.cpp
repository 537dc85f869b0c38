// SPDX-License-Identifier: MIT
// The display's lock record; see lock_record.h. One line:
// "locked PID START\n", PID 0 while no locker runs.
#include "session/lock_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/saver_host.h"

namespace {

constexpr mode_t RECORD_MODE = 0600;
// The longest line Parse accepts without leading zeros or extra spaces is 39 bytes: "locked ", 10
// digits of PID, a space, 20 digits of start time and the newline.
constexpr size_t RECORD_MOST = 64; // a record is one short line

LockRecordRead Untrusted(const std::string& path, const std::string& why)
{
    return {LockRecordState::Untrusted, {}, path + " " + why};
}

// The whole line and nothing else: "locked PID START\n".
bool Parse(const std::string& text, LockRecord& record)
{
    long long pid = -1;
    unsigned long long started = 0;
    int used = 0;
    // %n stores how far the scan got and is not counted in the result, so 2 means both numbers.
    // The "\n" in the format matches any run of white space, even none, hence the separate look at
    // the last byte: "locked 12 34" scans whole but is refused.
    if (std::sscanf(text.c_str(), "locked %lld %llu\n%n", &pid, &started, &used) != 2 ||
        static_cast<size_t>(used) != text.size() || text.back() != '\n' || pid < 0 || pid > INT32_MAX)
        return false;
    record.locker = static_cast<pid_t>(pid);
    record.started = started;
    return true;
}

} // namespace

// 0 when the process is gone or its stat cannot be read, so callers take 0 as no match.
unsigned long long ProcessStartTime(pid_t pid)
{
    if (pid <= 0)
        return 0;
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold anything, ')' too: the fields follow the last one.
    const size_t name = text.rfind(')');
    if (name == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(name + 1));
    std::string field;
    // The first field after the name is number 3, the state; number 22 is the start time in clock
    // ticks since boot.
    for (int index = 3; index <= 22 && fields >> field; ++index)
        if (index == 22)
            return std::strtoull(field.c_str(), nullptr, 10);
    return 0;
}

std::string LockRecordPath() { return saverhost::DisplayFilePath("tessmir-lock"); }

LockRecordRead ReadLockRecord(const std::string& path, unsigned long long (*startOf)(pid_t))
{
    // O_NOFOLLOW makes a symbolic link fail here, and O_NONBLOCK keeps a FIFO without a writer
    // from hanging the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return {};
    if (fd < 0)
        return Untrusted(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    struct stat status {};
    char text[RECORD_MOST + 1] = {};
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // Asks for one byte more than a record may have, so a longer file shows as 65 and is refused,
    // not cut short.
    const ssize_t length = regular ? read(fd, text, RECORD_MOST + 1) : -1;
    close(fd);
    if (!regular)
        return Untrusted(path, "is not a regular file");
    if (status.st_uid != geteuid() || (status.st_mode & 07777) != RECORD_MODE)
        return Untrusted(path, "is not this user's own, mode 0600");
    LockRecordRead read{LockRecordState::Locked, {}, ""};
    if (length <= 0 || length > static_cast<ssize_t>(RECORD_MOST) ||
        !Parse(std::string(text, static_cast<size_t>(length)), read.record))
        return Untrusted(path, "is not a lock record");
    // The state stays Locked with PID 0: the lock outlives its locker.
    if (read.record.locker > 0 && (read.record.started == 0 || startOf(read.record.locker) != read.record.started))
        read.record = {}; // it ended, and its number may be another's by now
    return read;
}

bool WriteLockRecord(const std::string& path, const LockRecord& record)
{
    if (path.empty())
        return false;
    // Beside the record, since rename cannot cross file systems; readers meet the old line or the
    // new one, never half.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string line = "locked " + std::to_string(record.locker) + " " + std::to_string(record.started) + "\n";
    // ReadLockRecord refuses any mode but exactly this one, whatever the umask left.
    const bool written = fchmod(fd, RECORD_MODE) == 0 &&
        write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const bool closed = close(fd) == 0;
    if (written && closed && rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

void RemoveLockRecord(const std::string& path)
{
    if (!path.empty())
        unlink(path.c_str());
}
