// Process start-up: installs the real platform services, hands the platform the
// dialog templates, takes the system version, then runs the entry routine.
#include <cstdio>
#include <cstdlib>

#include "platform/fltk_window_system.h"
#include "platform/linux_services.h"

#include "dialog_templates.h"
#include "program_state.h"

int main()
{
    SetWindowSystem(&FltkWindowSystem());
    SetProfileService(&UserProfile());
    SetControlProgram(&LinuxControlProgram());
    SetDialogTemplates(dialogTemplates, dialogTemplateCount);

    USHORT version = 0;
    DosGetVersion(&version);
    osMajorVersion = static_cast<uint8_t>(version >> 8);

    const int exitCode = static_cast<uint8_t>(OrvaneMain());
    // The sampler thread is never joined; it ends with the process, before any
    // static object it might still touch is destroyed.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
