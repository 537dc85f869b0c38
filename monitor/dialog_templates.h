// SPDX-License-Identifier: MIT
// The program's two dialog templates, handed to the platform at start.
#pragma once

#include <cstddef>

#include "platform/pm_dialog_template.h"

extern const DLGTEMPLATE* const DIALOG_TEMPLATES[];
extern const size_t DIALOG_TEMPLATE_COUNT;
