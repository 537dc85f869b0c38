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

void ApplyMemoryGroup(const ConfigValues& stored, const ConfigValues& read, ConfigValues& result)
{
    result.beanCount = read.beanCount;
    result.minimumSize = Clamp(read.minimumSize, 128, 32768);
    result.updateInterval = Clamp(read.updateInterval, 1, 60);
    if (result.beanCount != stored.beanCount && result.updateInterval == stored.updateInterval)
        result.updateInterval = RescaledInterval(result.updateInterval, result.beanCount);
}

} // namespace

ConfigValues ApplyDialogValues(const ConfigValues& stored, const ConfigValues& read, bool memoryGroup)
{
    ConfigValues result = stored;
    if (memoryGroup)
        ApplyMemoryGroup(stored, read, result);
    result.saverEnabled = read.saverEnabled;
    result.saverDelay = Clamp(read.saverDelay, 15, 3600);
    result.blank8514 = read.blank8514;
    result.blankVGA = read.blankVGA;
    result.blankEGA = read.blankEGA;
    result.blankMono = read.blankMono;
    return result;
}
