// SPDX-License-Identifier: MIT
// What "Ok" makes of the dialog's values: each number clamped into its range,
// and the update interval rescaled when bean counting is switched on or off
// while the interval was left as it was (a bean count costs more, so it runs
// five times less often).
#include "settings.h"
#include "settings_rules.h"

namespace {

USHORT Clamp(USHORT value, USHORT low, USHORT high)
{
    if (value > high)
        value = high;
    if (value < low)
        value = low;
    return value;
}

USHORT RescaledInterval(USHORT interval, USHORT beanCount)
{
    if (beanCount)
        return static_cast<USHORT>(interval * 5);
    const USHORT slower = interval / 5;
    return slower == 0 ? 1 : slower;
}

USHORT TakenValue(const CONFIGFIELD<USHORT>& row, USHORT read)
{
    return row.rule == CHECK_STATE ? read : Clamp(read, row.low, row.high);
}

} // namespace

CONFIGRECORD<USHORT> ApplyDialogValues(const CONFIGRECORD<USHORT>& stored, const CONFIGRECORD<USHORT>& read,
                                       bool memoryGroup)
{
    CONFIGRECORD<USHORT> result = stored;
    for (const CONFIGFIELD<USHORT>& row : CONFIG_FIELDS<USHORT>)
        if (HasControl(row, memoryGroup))
            result.*row.field = TakenValue(row, read.*row.field);
    if (memoryGroup && result.beanCount != stored.beanCount && result.updateInterval == stored.updateInterval)
        result.updateInterval = RescaledInterval(result.updateInterval, result.beanCount);
    return result;
}
