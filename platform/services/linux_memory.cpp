// SPDX-License-Identifier: MIT
// Free memory and segments. The largest free block is MemAvailable of
// /proc/meminfo, the figure `free` shows as available, read with pread from
// offset 0 of a descriptor kept open (the kernel writes the text afresh for
// each read from the start) into a small buffer on the stack: the sampler
// thread asks for it in a loop on a small stack and must not allocate, and a
// bean count asks hundreds of times a sample. A segment is an anonymous
// mapping, known by a 16-bit selector (its slot number plus one, never 0).
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/error_codes.h"
#include "platform/linux_control_program.h"

namespace {

constexpr char AVAILABLE_KEY[] = "MemAvailable:";
constexpr size_t AVAILABLE_KEY_LENGTH = sizeof AVAILABLE_KEY - 1;
constexpr uint64_t SEGMENT_LIMIT = 65536;

// Scans meminfo text as it streams by, one byte at a time, for the line
// "MemAvailable:   <n> kB".
class AvailableScanner {
public:
    // false once the answer is known or the line turned out malformed.
    bool Feed(char c)
    {
        switch (state_) {
        case State::Key: return FeedKey(c);
        case State::SkipLine: return SkipLine(c);
        case State::Number: return FeedNumber(c);
        default: return false;
        }
    }
    // MemAvailable in kB, when its number was read in full.
    bool Result(uint64_t* kib) const
    {
        *kib = kib_;
        return state_ == State::Done || (state_ == State::Number && digits_ > 0);
    }

private:
    enum class State { Key, SkipLine, Number, Done, Malformed };
    // The largest kB figure whose byte count still fits in 64 bits.
    static constexpr uint64_t MAX_KIB = std::numeric_limits<uint64_t>::max() / 1024;

    bool FeedKey(char c)
    {
        if (c != AVAILABLE_KEY[matched_])
            return SkipLine(c);
        if (++matched_ == AVAILABLE_KEY_LENGTH)
            state_ = State::Number;
        return true;
    }
    bool SkipLine(char c)
    {
        matched_ = 0;
        state_ = c == '\n' ? State::Key : State::SkipLine;
        return true;
    }
    bool FeedNumber(char c)
    {
        if (c == ' ' && digits_ == 0)
            return true;
        if (c < '0' || c > '9') {
            state_ = digits_ > 0 ? State::Done : State::Malformed;
            return false;
        }
        const auto digit = static_cast<uint64_t>(c - '0');
        if (kib_ > (MAX_KIB - digit) / 10) {
            state_ = State::Malformed;
            return false;
        }
        kib_ = kib_ * 10 + digit;
        ++digits_;
        return true;
    }

    State state_ = State::Key;
    size_t matched_ = 0;
    uint64_t kib_ = 0;
    size_t digits_ = 0;
};

// The figure in the text behind fd; *readable turns false when reading failed,
// as against a text that lacks the figure.
bool ReadMemAvailable(int fd, uint64_t* bytes, bool* readable)
{
    AvailableScanner scanner;
    char chunk[256];
    off_t offset = 0;
    bool scanning = true;
    *readable = true;
    while (scanning) {
        const ssize_t got = pread(fd, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR)
            continue;
        *readable = got >= 0;
        scanning = got > 0;
        offset += got > 0 ? got : 0;
        for (ssize_t i = 0; scanning && i < got; ++i)
            scanning = scanner.Feed(chunk[i]);
    }
    uint64_t kib = 0;
    if (!scanner.Result(&kib))
        return false;
    *bytes = kib * 1024;
    return true;
}

} // namespace

// Opens the file on first use, and again after a read failed.
bool LinuxControlProgramService::ReadAvailable(uint64_t* bytes)
{
    if (meminfoFd_ < 0 && (meminfoFd_ = open(meminfoPath_, O_RDONLY | O_CLOEXEC)) < 0)
        return false;
    bool readable = true;
    const bool found = ReadMemAvailable(meminfoFd_, bytes, &readable);
    if (!readable) {
        close(meminfoFd_);
        meminfoFd_ = -1;
    }
    return found;
}

USHORT LinuxControlProgramService::MemAvail(uint64_t* bytes)
{
    if (!bytes)
        return ERROR_INVALID_PARAMETER;
    if (!ReadAvailable(bytes)) {
        lastAvailable_ = NOT_ASKED_YET;
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    lastAvailable_ = *bytes;
    return 0;
}

// Called with the segments' lock held.
bool LinuxControlProgramService::MapSegmentTable()
{
    if (!segments_) {
        void* table = mmap(nullptr, MAX_SEGMENTS * sizeof(Segment), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                           -1, 0);
        segments_ = table == MAP_FAILED ? nullptr : static_cast<Segment*>(table);
    }
    return segments_ != nullptr;
}

USHORT LinuxControlProgramService::AllocSeg(USHORT size, SEL* selector, USHORT flags)
{
    const uint64_t bytes = size == 0 ? SEGMENT_LIMIT : size;
    if (!selector || flags != SEG_NONSHARED)
        return ERROR_INVALID_PARAMETER;
    // A bean count asks for the largest block right before each allocation;
    // reading /proc/meminfo again here would double the cost of every step.
    uint64_t available = lastAvailable_;
    if (available == NOT_ASKED_YET && MemAvail(&available) != 0)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (bytes > available)
        return ERROR_NOT_ENOUGH_MEMORY;
    void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return ERROR_NOT_ENOUGH_MEMORY;
    const std::lock_guard<std::mutex> guard(segmentsLock_);
    const bool table = MapSegmentTable();
    for (size_t tried = 0; table && tried < MAX_SEGMENTS; ++tried) {
        const size_t slot = (nextSegment_ + tried) % MAX_SEGMENTS;
        if (!segments_[slot].base) {
            segments_[slot] = {base, bytes};
            nextSegment_ = slot + 1;
            *selector = static_cast<SEL>(slot + 1);
            return 0;
        }
    }
    munmap(base, bytes);
    return ERROR_NOT_ENOUGH_MEMORY;
}

USHORT LinuxControlProgramService::FreeSeg(SEL selector)
{
    const std::lock_guard<std::mutex> guard(segmentsLock_);
    if (!segments_ || selector == 0 || selector > MAX_SEGMENTS || !segments_[selector - 1].base)
        return ERROR_INVALID_PARAMETER;
    Segment& segment = segments_[selector - 1];
    munmap(segment.base, segment.size);
    segment = {};
    return 0;
}

void* LinuxControlProgramService::SegmentAddress(SEL selector)
{
    const std::lock_guard<std::mutex> guard(segmentsLock_);
    return !segments_ || selector == 0 || selector > MAX_SEGMENTS ? nullptr : segments_[selector - 1].base;
}
