// SPDX-License-Identifier: MIT
// A runtime folder of the test's own under /tmp, with DISPLAY at ":41":
// where the saver's files for a display go. The environment comes back and
// the folder goes when the object does.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "scoped_variable.h"

class PrivateRuntime {
public:
    PrivateRuntime() = default;
    ~PrivateRuntime()
    {
        std::error_code ignored; // a test that spoiled the folder must not end the run
        std::filesystem::remove_all(folder_, ignored);
    }
    PrivateRuntime(const PrivateRuntime&) = delete;
    PrivateRuntime& operator=(const PrivateRuntime&) = delete;

    const std::string& Folder() const { return folder_; }

private:
    static std::string MakeFolder()
    {
        char pattern[] = "/tmp/tessmir-test-XXXXXX";
        return mkdtemp(pattern);
    }

    const std::string folder_ = MakeFolder();
    ScopedVariable runtime_{"XDG_RUNTIME_DIR", folder_.c_str()};
    ScopedVariable display_{"DISPLAY", ":41"};
};
