// SPDX-License-Identifier: MIT
// Process start-up: reads the command line, hands the platform the dialog
// templates, takes the system version, then runs the entry routine.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "session/command_line.h"
#include "platform/cp_services.h"
#include "platform/pm_dialog_template.h"

#include "dialog_templates.h"
#include "lifecycle.h"
#include "program_state.h"

int main(int argc, char** argv)
{
    // Help, version and misuse end here, before anything opens the display.
    const char* display = std::getenv("DISPLAY");
    const std::string displayAtStart = display ? display : "";
    const int early = TakeCommandLine(argc, argv, ORVANE_VERSION);
    if (early >= 0)
        return early;
    RestartOnNamedDisplay(displayAtStart, argv);

    SetDialogTemplates(DIALOG_TEMPLATES, DIALOG_TEMPLATE_COUNT);

    USHORT version = 0;
    DosGetVersion(&version);
    osMajorVersion = static_cast<uint8_t>(version >> 8);

    const int exitCode = static_cast<uint8_t>(OrvaneMain());
    // The sampler thread is never joined; it ends with the process, before any
    // static object it might still touch is destroyed.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
