// SPDX-License-Identifier: MIT
// DisplayPower on X: the screen saver extension's suspend and DPMS from
// libXext. Each extension is looked up once; without it the calls do nothing
// and say nothing, as on Xvfb, which has no DPMS.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include "x_display_power.h"

namespace {

bool HasSaverSuspend(Display* display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    return XScreenSaverQueryExtension(display, &event, &error) && XScreenSaverQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 1));
}

bool HasDpms(Display* display)
{
    int event = 0, error = 0;
    return DPMSQueryExtension(display, &event, &error) && DPMSCapable(display);
}

class XDisplayPower final : public DisplayPower {
public:
    explicit XDisplayPower(Display* display)
        : display_(display), saverSuspend_(HasSaverSuspend(display)), dpms_(HasDpms(display))
    {
    }

    void HoldServerSaver(bool hold) override
    {
        if (!saverSuspend_)
            return;
        XScreenSaverSuspend(display_, hold ? True : False);
        XFlush(display_);
    }

    // Asked each time: the user may switch DPMS on or off while we run, and a
    // forced level on a server with DPMS disabled is an error.
    bool CanPowerOff() override
    {
        CARD16 level = 0;
        BOOL enabled = False;
        return dpms_ && DPMSInfo(display_, &level, &enabled) && enabled;
    }

    void SetPower(bool on) override
    {
        DPMSForceLevel(display_, on ? DPMSModeOn : DPMSModeOff);
        XFlush(display_);
    }

private:
    Display* const display_;
    const bool saverSuspend_;
    const bool dpms_;
};

} // namespace

std::unique_ptr<DisplayPower> MakeXDisplayPower(Display* display) { return std::make_unique<XDisplayPower>(display); }
