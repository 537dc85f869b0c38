// The real profile store and control program, for the program's start-up to
// install (SetProfileService, SetControlProgram).
#pragma once

#include "platform/cp_services.h"
#include "platform/pm_profile.h"

ProfileService& UserProfile();
ControlProgram& LinuxControlProgram();
