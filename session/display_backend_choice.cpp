// SPDX-License-Identifier: MIT
// The one place that says which display back end serves the session
// (session/display_backend.h): the one whose input the hook was given. The
// host starts the compositor's input in a Wayland session
// (platform/saver_host.h's InputSource); where it cannot, the saver stands
// down and no hook is set, so no back end is chosen.
#include "session/display_backend.h"

const DisplayBackend& ChooseDisplayBackend(const std::string& input)
{
    return input.rfind("wayland", 0) == 0 ? WaylandBackend() : XBackend();
}
