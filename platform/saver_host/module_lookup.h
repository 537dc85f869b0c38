// SPDX-License-Identifier: MIT
// Module handles of the saver host: the loaded object whose file name is
// lib<name in lower case>.so, or that name followed by version numbers
// (libtessmir.so.1), stands for the module of that name.
#pragma once

#include "platform/pm_types.h"

// The object's place in the loader's list, counted from 1; 0 when no object
// of that name is loaded.
HMODULE FindLoadedModule(const char* moduleName);

// Whether a file name (no folder) stands for the module: "libtessmir.so.1"
// for "TESSMIR".
bool ObjectNamesModule(const char* fileName, const char* moduleName);
