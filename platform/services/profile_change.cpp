// SPDX-License-Identifier: MIT
// Telling a change of the profile from a text already seen. A removed file
// keeps the settings in use: an editor that deletes before it writes, or a
// file moved away by mistake, must not bring back the defaults.
#include "profile_change.h"

#include <optional>

#include "profile_file.h"
#include "profile_text.h"

ProfileChangeCheck::ProfileChangeCheck(std::string target) : target_(std::move(target))
{
    if (ReadProfileFile(target_, seen_) != ProfileRead::Read)
        seen_.clear();
}

ProfileChange ProfileChangeCheck::Check(std::string& message)
{
    std::string text;
    const ProfileRead read = ReadProfileFile(target_, text);
    if (read == ProfileRead::Missing || (read == ProfileRead::Read && text == seen_))
        return ProfileChange::None;
    if (read == ProfileRead::Failed) {
        message = "orvane: " + target_ + " cannot be read; keeping the settings in use";
        return ProfileChange::Refuse;
    }
    seen_ = text;
    if (LastRewrittenText(target_) == text)
        return ProfileChange::None;
    if (const std::optional<ProfileFault> fault = FirstFaultyLine(text)) {
        message = "orvane: " + target_ + " line " + std::to_string(fault->line) + ": " + fault->what +
            "; keeping the settings in use";
        return ProfileChange::Refuse;
    }
    return ProfileChange::Apply;
}
