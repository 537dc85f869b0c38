// SPDX-License-Identifier: MIT
// The emulated 8514/A, as far as the saver sees it: its palette DAC at 0x2EB
// (read index), 0x2EC (write index) and 0x2ED (data). Its picture is dark when
// every palette entry is black.
#include "emulated_dac.h"
#include "emulated_device.h"

namespace {

constexpr USHORT DAC_FIRST = 0x2EB;
constexpr USHORT DAC_LAST = 0x2ED;

class Emulated8514 final : public EmulatedDevice {
public:
    bool Decodes(USHORT port) const override { return port >= DAC_FIRST && port <= DAC_LAST; }
    BYTE In(USHORT port) override { return dac_.In(port - DAC_FIRST); }
    void Out(USHORT port, BYTE value) override { dac_.Out(port - DAC_FIRST, value); }
    bool OutputDark() const override { return dac_.AllBlack(); }

private:
    EmulatedDac dac_;
};

} // namespace

std::unique_ptr<EmulatedDevice> MakeEmulated8514() { return std::make_unique<Emulated8514>(); }
