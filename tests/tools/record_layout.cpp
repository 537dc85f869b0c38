// SPDX-License-Identifier: MIT
// Prints, as bash the harness sources, the fields of the settings record
// "Config" in their stored order with their defaults, and the places of the
// shared area's 16-bit fields the tests read. The names are checked against
// the code's own structures here, when this is compiled, so the scripts never
// keep a copy of either layout that could drift from it.
#include <cstddef>
#include <cstdio>

#include "settings.h"
#include "shared_data.h"

namespace {

struct ConfigName {
    const char* name;
    size_t offset;
    USHORT initial;
};

// clang-format off
#define CONFIG_NAME(field) ConfigName{#field, offsetof(CONFIGRECORD<USHORT>, field), DEFAULT_CONFIG.field}
constexpr ConfigName CONFIG_NAMES[] = {
    CONFIG_NAME(updateInterval), CONFIG_NAME(minimumSize), CONFIG_NAME(beanCount),
    CONFIG_NAME(saverEnabled),   CONFIG_NAME(blank8514),   CONFIG_NAME(blankVGA),
    CONFIG_NAME(blankEGA),       CONFIG_NAME(blankMono),   CONFIG_NAME(saverDelay),
};
#undef CONFIG_NAME
// clang-format on

// One name for each word of the record, in the stored order.
constexpr bool InStoredOrder()
{
    size_t i = 0;
    for (const ConfigName& field : CONFIG_NAMES)
        if (field.offset != sizeof(USHORT) * i++)
            return false;
    return i == CONFIG_FIELD_COUNT;
}
static_assert(InStoredOrder(), "every field of the record named once, in the stored order");

struct AreaName {
    const char* name;
    size_t offset;
};

// clang-format off
#define AREA_NAME(field) AreaName{#field, offsetof(TessmirShared, field)}
constexpr AreaName AREA_NAMES[] = {
    AREA_NAME(countdown),    AREA_NAME(countdownReload), AREA_NAME(screenBlanked), AREA_NAME(cornerHold),
    AREA_NAME(lastPointerX), AREA_NAME(lastPointerY),    AREA_NAME(screenCx),      AREA_NAME(screenCy),
};
#undef AREA_NAME
// clang-format on

} // namespace

int main()
{
    std::printf("CONFIG_FIELDS=(");
    for (const ConfigName& field : CONFIG_NAMES)
        std::printf(" %s", field.name);
    std::printf(" )\nCONFIG_DEFAULTS=(");
    for (const ConfigName& field : CONFIG_NAMES)
        std::printf(" %u", field.initial);
    std::printf(" )\ndeclare -gA SAVER_AREA_OFFSETS=(");
    for (const AreaName& field : AREA_NAMES)
        std::printf(" [%s]=%zu", field.name, field.offset);
    std::printf(" )\n");
    return 0;
}
