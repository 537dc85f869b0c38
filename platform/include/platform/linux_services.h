// The real profile store and control program, for the program's start-up to
// install (SetProfileService, SetControlProgram). The store is the user's
// profile.ini, located from the environment at every call (profile_store.h);
// the control program is described in linux_control_program.h.
#pragma once

#include "platform/cp_services.h"
#include "platform/pm_profile.h"

ProfileService& UserProfile();
ControlProgram& LinuxControlProgram();
