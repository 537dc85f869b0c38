// SPDX-License-Identifier: MIT
// Reading and atomically replacing the profile file. The folder is created
// (0700) when missing; a symbolic link to the profile is written through, so a
// profile kept elsewhere stays where it is. A save takes an exclusive lock on
// the folder, so two processes saving at once both keep their entries; readers
// need no lock, since rename never shows them a half-written file.
#include "profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool ReadAll(int fd, std::string& text)
{
    char chunk[8192];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (text.size() + static_cast<size_t>(got) > MAX_PROFILE_FILE)
            return false;
        text.append(chunk, static_cast<size_t>(got));
    }
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t put = write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates each missing folder of the path, private to the user.
bool MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file a save replaces: the path itself, or the target of a link there.
std::optional<std::string> SaveTarget(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

// What the last rewrite left, so that a watch of the file can tell this
// process's own saves from the edits of others.
std::mutex rewrittenLock;
std::string rewrittenTarget;
std::string rewrittenText;

void RememberRewrite(const std::string& target, std::string_view text)
{
    const std::lock_guard guard(rewrittenLock);
    rewrittenTarget = target;
    rewrittenText = text;
}

constexpr std::string_view TEMPORARY_MARK = ".saving-";

// A temporary file that is there while the folder is locked belongs to a save
// that was killed halfway; it is removed.
void RemoveLeftovers(int folder, const std::string& target)
{
    const int copy = dup(folder);
    DIR* entries = copy < 0 ? nullptr : fdopendir(copy);
    if (!entries) {
        if (copy >= 0)
            close(copy); // fdopendir takes the descriptor only when it succeeds
        return;
    }
    const std::string prefix = target.substr(target.rfind('/') + 1) + std::string(TEMPORARY_MARK);
    while (const dirent* entry = readdir(entries))
        if (std::string_view(entry->d_name).starts_with(prefix))
            unlinkat(folder, entry->d_name, 0);
    closedir(entries);
}

bool ReplaceFile(const std::string& target, std::string_view text)
{
    std::string temporary = target + std::string(TEMPORARY_MARK) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = WriteAll(fd, text) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (written && rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace

ProfileRead ReadProfileFile(const std::string& path, std::string& text)
{
    text.clear();
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return errno == ENOENT ? ProfileRead::Missing : ProfileRead::Failed;
    return ReadAll(file.get(), text) ? ProfileRead::Read : ProfileRead::Failed;
}

bool RewriteProfileFile(const std::string& path,
                        const std::function<std::optional<std::string>(std::string_view)>& edit)
{
    const std::optional<std::string> target = SaveTarget(path);
    if (!target)
        return false;
    const std::string folder = FolderOf(*target);
    if (!MakeFolders(folder))
        return false;
    const Descriptor lock(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (lock.get() < 0 || flock(lock.get(), LOCK_EX) != 0)
        return false;
    RemoveLeftovers(lock.get(), *target);
    std::string text;
    if (ReadProfileFile(*target, text) == ProfileRead::Failed)
        return false;
    const std::optional<std::string> edited = edit(text);
    if (!edited || !ReplaceFile(*target, *edited))
        return false;
    RememberRewrite(*target, *edited);
    // The folder's fsync makes the rename itself survive a power loss.
    return fsync(lock.get()) == 0;
}

std::optional<std::string> PrepareProfileTarget(const std::string& path)
{
    const std::optional<std::string> target = SaveTarget(path);
    if (!target || !MakeFolders(FolderOf(*target)))
        return std::nullopt;
    return target;
}

std::optional<std::string> LastRewrittenText(const std::string& target)
{
    const std::lock_guard guard(rewrittenLock);
    if (rewrittenTarget.empty() || rewrittenTarget != target)
        return std::nullopt;
    return rewrittenText;
}
