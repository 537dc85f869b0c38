// SPDX-License-Identifier: MIT
// The program's table of dialog templates, handed over at start and read by the
// dialog facility whenever a dialog opens.
#include "platform/pm_dialog_template.h"

namespace {
const DLGTEMPLATE* const* dialogTemplates = nullptr;
size_t dialogTemplateCount = 0;
}

void SetDialogTemplates(const DLGTEMPLATE* const* templates, size_t count)
{
    dialogTemplates = templates;
    dialogTemplateCount = count;
}

const DLGTEMPLATE* FindDialogTemplate(USHORT id)
{
    for (size_t i = 0; i < dialogTemplateCount; ++i)
        if (dialogTemplates[i]->id == id)
            return dialogTemplates[i];
    return nullptr;
}
