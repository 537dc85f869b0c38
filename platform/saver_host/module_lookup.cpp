// SPDX-License-Identifier: MIT
// Walks the dynamic loader's list of loaded objects (dl_iterate_phdr) for the
// shared object that carries a module's name: "TESSMIR" is libtessmir.so, or
// a versioned file of it (libtessmir.so.1, the name its users load it by).
#include "module_lookup.h"

#include <cctype>
#include <cstring>
#include <link.h>
#include <string>

namespace {

struct Search {
    std::string fileName;
    HMODULE position = 0;
    HMODULE found = 0;
};

std::string ObjectFileName(const char* moduleName)
{
    std::string name = "lib";
    for (const char* c = moduleName; *c; ++c)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return name + ".so";
}

bool NamesModule(const char* base, const std::string& fileName)
{
    if (std::strncmp(base, fileName.c_str(), fileName.size()) != 0)
        return false;
    const char* version = base + fileName.size();
    while (*version == '.' && std::isdigit(static_cast<unsigned char>(version[1]))) {
        ++version;
        while (std::isdigit(static_cast<unsigned char>(*version)))
            ++version;
    }
    return *version == '\0';
}

int CheckObject(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<Search*>(data);
    ++search->position;
    const char* slash = std::strrchr(info->dlpi_name, '/');
    const char* base = slash ? slash + 1 : info->dlpi_name;
    if (!NamesModule(base, search->fileName))
        return 0;
    search->found = search->position;
    return 1;
}

} // namespace

bool ObjectNamesModule(const char* fileName, const char* moduleName)
{
    return NamesModule(fileName, ObjectFileName(moduleName));
}

HMODULE FindLoadedModule(const char* moduleName)
{
    if (!moduleName || !*moduleName)
        return 0;
    Search search{ObjectFileName(moduleName)};
    dl_iterate_phdr(CheckObject, &search);
    return search.found;
}
