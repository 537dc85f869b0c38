// SPDX-License-Identifier: MIT
// Which loaded object stands for a module: the library is loaded under its
// versioned name (libtessmir.so.1) by every program linked against it.
#include <gtest/gtest.h>

#include "module_lookup.h"

namespace {

TEST(ModuleLookup, ObjectFileNamesOfAModule)
{
    const struct {
        const char* fileName;
        bool names;
    } cases[] = {
        {"libtessmir.so", true},
        {"libtessmir.so.1", true},
        {"libtessmir.so.1.0.0", true},
        {"libtessmir.so.12.3", true},
        {"libtessmir.so.", false},
        {"libtessmir.so.1.", false},
        {"libtessmir.so.x", false},
        {"libtessmir.so.1a", false},
        {"libtessmir.sox", false},
        {"libtessmirx.so", false},
        {"libtessmi.so", false},
        {"libTESSMIR.so", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectNamesModule(c.fileName, "TESSMIR"), c.names) << c.fileName;
}

TEST(ModuleLookup, AModuleNotLoadedIsNotFound)
{
    EXPECT_EQ(FindLoadedModule("NOSUCHMODULE"), 0u);
    EXPECT_EQ(FindLoadedModule(""), 0u);
}

}  // namespace
