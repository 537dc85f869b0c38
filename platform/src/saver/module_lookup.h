// Module handles of the saver host: the loaded object whose file name is
// lib<name in lower case>.so stands for the module of that name.
#pragma once

#include "platform/pm_types.h"

// The object's place in the loader's list, counted from 1; 0 when no object
// of that name is loaded.
HMODULE FindLoadedModule(const char* moduleName);
