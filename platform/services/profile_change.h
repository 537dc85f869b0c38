// SPDX-License-Identifier: MIT
// What a settled change of the profile file means to a program that watches
// it: nothing (the text it has already seen, its own last save, or no file),
// new settings to apply, or a file with a line that does not read, which is
// refused whole so that half an edit never applies.
#pragma once

#include <string>

enum class ProfileChange { None, Apply, Refuse };

class ProfileChangeCheck {
public:
    // target is the file as PrepareProfileTarget names it; its text now is
    // what has been seen.
    explicit ProfileChangeCheck(std::string target);

    // Reads the file again. For Refuse, message says which line is wrong and
    // that the settings in use stay.
    ProfileChange Check(std::string& message);

private:
    std::string target_;
    std::string seen_;
};
