// SPDX-License-Identifier: MIT
// The profile service on the INI file: queries decode one entry of the file as
// it is on disk now; writes go through an atomic rewrite of the whole file.
// "PM_National" keys the file lacks come from the user's locale.
#include "platform/profile_store.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "profile_file.h"
#include "profile_text.h"

namespace {

// Numbers become decimal text, the form a file entry has, so QueryProfileInt parses both alike. An
// unset iDate or iTime falls through to nullopt, as an unknown key does.
std::optional<std::string> NationalEntry(const NationalSettings& national, std::string_view key)
{
    if (key == "iDate" && national.iDate)
        return std::to_string(*national.iDate);
    if (key == "iTime" && national.iTime)
        return std::to_string(*national.iTime);
    if (key == "sDate")
        return national.sDate;
    if (key == "sTime")
        return national.sTime;
    return std::nullopt;
}

// The text of an entry ends at its first NUL, as a C string would.
std::string_view AsText(const std::string& bytes) { return std::string_view(bytes.c_str()); }

// ProfileNumber accepts all of int, so the range is checked before the cast: with a 16-bit SHORT,
// "40000" gives nullopt instead of wrapping to -25536.
std::optional<SHORT> ParseShort(const std::string& entry)
{
    const std::optional<int> value = ProfileNumber(entry);
    if (!value || *value < std::numeric_limits<SHORT>::min() || *value > std::numeric_limits<SHORT>::max())
        return std::nullopt;
    return static_cast<SHORT>(*value);
}

} // namespace

ProfileStore::ProfileStore(std::string path, NationalSettings (*national)())
    : path_(std::move(path)), national_(national)
{
}

// An empty path_ stands for the user's own profile, looked up anew on each call. The result can
// still be empty when no home folder is found, so callers check it.
std::string ProfileStore::Path() const { return path_.empty() ? UserProfilePath() : path_; }

std::optional<std::string> ProfileStore::FileEntry(const char* app, const char* key) const
{
    const std::string path = Path();
    std::string text;
    if (path.empty() || ReadProfileFile(path, text) != ProfileRead::Read)
        return std::nullopt;
    return FindProfileEntry(text, app, key);
}

// The file wins over the locale, even with an empty value. A damaged entry or unreadable file
// counts as absent, so the locale answers then too.
std::optional<std::string> ProfileStore::Entry(const char* app, const char* key) const
{
    if (!app || !key)
        return std::nullopt;
    std::optional<std::string> entry = FileEntry(app, key);
    if (!entry && std::strcmp(app, "PM_National") == 0)
        entry = NationalEntry(national_(), key);
    return entry;
}

// On entry *size is the buffer's capacity, on success the entry's full length, even when less was
// copied: a 10-byte entry with *size 4 copies 4 bytes and sets 10. A null buffer asks for the
// length alone.
BOOL ProfileStore::QueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size)
{
    if (ini != HINI_USERPROFILE || !size)
        return FALSE;
    const std::optional<std::string> entry = Entry(app, key);
    if (!entry || entry->size() > std::numeric_limits<ULONG>::max())
        return FALSE;
    if (buffer)
        std::memcpy(buffer, entry->data(), std::min<size_t>(*size, entry->size()));
    *size = static_cast<ULONG>(entry->size());
    return TRUE;
}

// Null data with size 0 stores an empty value; it does not remove the key.
BOOL ProfileStore::WriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size)
{
    const std::string path = Path();
    if (ini != HINI_USERPROFILE || !app || !key || (!data && size != 0) || path.empty())
        return FALSE;
    const std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
    // The edit runs under the folder lock on text read after locking, so entries saved meanwhile
    // by another process are kept. A name or line SetProfileEntry refuses ends here as FALSE, with
    // the file unchanged.
    const bool written = RewriteProfileFile(
        path, [&](std::string_view text) { return SetProfileEntry(text, app, key, bytes); });
    return written ? TRUE : FALSE;
}

SHORT ProfileStore::QueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue)
{
    const std::optional<std::string> entry = ini == HINI_USERPROFILE ? Entry(app, key) : std::nullopt;
    const std::optional<SHORT> value = entry ? ParseShort(*entry) : std::nullopt;
    return value.value_or(defaultValue);
}

// Both size and the result count the closing NUL: "hello" with size 4 stores "hel" and returns 4.
// Size 0 is turned away first because size - 1 would wrap around.
ULONG ProfileStore::QueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue,
                                       char* buffer, ULONG size)
{
    if (!buffer || size == 0)
        return 0;
    const std::optional<std::string> entry = ini == HINI_USERPROFILE ? Entry(app, key) : std::nullopt;
    const std::string_view text = entry ? AsText(*entry) : std::string_view(defaultValue ? defaultValue : "");
    const size_t length = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<ULONG>(length + 1);
}

// The Prf* calls: the store of the user's own file.
namespace {
// Built on first use and shared by the Prf* calls below. It caches no file text, so each query
// sees the latest save.
ProfileStore& UserProfile()
{
    static ProfileStore store{std::string()};
    return store;
}
} // namespace

BOOL PrfQueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size)
{
    return UserProfile().QueryProfileData(ini, app, key, buffer, size);
}
BOOL PrfWriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size)
{
    return UserProfile().WriteProfileData(ini, app, key, data, size);
}
SHORT PrfQueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue)
{
    return UserProfile().QueryProfileInt(ini, app, key, defaultValue);
}
ULONG PrfQueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue, char* buffer,
                            ULONG size)
{
    return UserProfile().QueryProfileString(ini, app, key, defaultValue, buffer, size);
}
