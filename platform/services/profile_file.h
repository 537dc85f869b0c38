// SPDX-License-Identifier: MIT
// The profile file on disk: reading it whole, and replacing it atomically
// (temporary file in the same folder, fsync, rename, fsync of the folder) so
// that a crash or a kill at any moment leaves either the old or the new file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class ProfileRead { Read, Missing, Failed };

// A file larger than this is not a profile this program wrote; it is left alone.
constexpr size_t MAX_PROFILE_FILE = 16 * 1024 * 1024;

ProfileRead ReadProfileFile(const std::string& path, std::string& text);

// Reads the file (a missing one is empty), hands the text to edit and writes
// back what edit returns. Saves of other processes wait on a lock of the folder.
// false, with the old file untouched, when anything fails or edit declines.
bool RewriteProfileFile(const std::string& path,
                        const std::function<std::optional<std::string>(std::string_view)>& edit);

// The file a save of path replaces (path itself, or the target of a link
// there), its folder made (0700) when missing, so that the folder can be
// watched before the first save; nullopt when neither can be.
std::optional<std::string> PrepareProfileTarget(const std::string& path);

// The text the last successful rewrite of this process left in the file target
// (as PrepareProfileTarget names it); nullopt before the first one.
std::optional<std::string> LastRewrittenText(const std::string& target);
