// SPDX-License-Identifier: MIT
// The dialog facility: WinDlgBox and the calls a dialog procedure makes on its
// dialog. Each opening builds a DialogWindow from the template, gives the
// dialog and each of its items a window handle in the message pump, and runs
// the thread's queue until the procedure dismisses the dialog. Start reading
// at DialogBox.
#include "dialog_facility.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "dialog_number.h"
#include "dialog_presparam.h"
#include "dialog_window.h"
#include "message_pump.h"
#include "platform/pm_window.h"

namespace {

constexpr USHORT DID_ERROR = 0xFFFF;
constexpr USHORT CMDSRC_OTHER = 0;

struct OpenDialog {
    HWND hwnd = 0;
    const DLGTEMPLATE* dialog = nullptr;
    std::unique_ptr<DialogWindow> window;
    std::vector<HWND> items; // one handle per template item, in template order
    bool dismissed = false;
    USHORT result = DID_ERROR;
};

// Dialogs can nest (a procedure may open another); the innermost is last.
std::vector<OpenDialog*> openDialogs;

struct ItemRef {
    OpenDialog* dialog;
    size_t index;
};

OpenDialog* FindDialog(HWND hwnd)
{
    for (OpenDialog* open : openDialogs)
        if (open->hwnd == hwnd)
            return open;
    return nullptr;
}

ItemRef FindItem(HWND hwnd)
{
    for (OpenDialog* open : openDialogs)
        for (size_t i = 0; i < open->items.size(); ++i)
            if (open->items[i] == hwnd)
                return {open, i};
    return {nullptr, 0};
}

// The first item with the id, as the platform's lookup by id does.
ItemRef FindItemById(HWND dialog, USHORT id)
{
    OpenDialog* open = FindDialog(dialog);
    for (size_t i = 0; open && i < open->items.size(); ++i)
        if (static_cast<USHORT>(open->dialog->items[i].id) == id)
            return {open, i};
    return {nullptr, 0};
}

// Items answer the messages sent to their handles, whichever way they come.
MRESULT ItemWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) { return DialogItemMessage(hwnd, msg, mp1, mp2); }

bool Register(OpenDialog& open, PFNWP proc)
{
    open.hwnd = NewWindowHandle(proc);
    for (USHORT i = 0; open.hwnd && i < open.dialog->itemCount; ++i)
        open.items.push_back(NewWindowHandle(ItemWindowProc));
    return open.hwnd != 0;
}

void Unregister(OpenDialog& open)
{
    for (HWND item : open.items)
        if (item)
            ForgetWindowHandle(item);
    if (open.hwnd)
        ForgetWindowHandle(open.hwnd);
}

void ApplyPresParam(const ItemRef& item, ULONG id, ULONG size, const void* value, BOOL* applied)
{
    PresFont font;
    PresColour colour;
    if (id == PP_FONTNAMESIZE && ParsePresFont(value, size, &font)) {
        item.dialog->window->SetFont(item.index, font);
        *applied = TRUE;
    } else if (id == PP_FOREGROUNDCOLOR && ParsePresColour(value, size, &colour)) {
        item.dialog->window->SetColour(item.index, colour);
        *applied = TRUE;
    }
}

} // namespace

// Modal: the dialog window blocks input to the program's other windows while
// the thread's queue keeps being dispatched, so the owner still gets its
// timer ticks and paints. A WM_QUIT that ends the pump first closes the
// dialog undismissed (the quit stays queued for the main loop). The creation
// parameters travel in mp2 of WM_INITDLG, a 32-bit message parameter, so only
// their low 32 bits arrive.
USHORT DialogBox(HWND, HWND, PFNWP proc, HMODULE module, USHORT id, void* createParams)
{
    OpenDialog open;
    open.dialog = module == 0 ? FindDialogTemplate(id) : nullptr;
    if (!open.dialog || !proc || !Register(open, proc)) {
        Unregister(open);
        return DID_ERROR;
    }
    const HWND hwnd = open.hwnd;
    open.window = std::make_unique<DialogWindow>(
        *open.dialog, [hwnd](USHORT msg, MPARAM mp1, MPARAM mp2) { SendToWindow(hwnd, msg, mp1, mp2); });
    openDialogs.push_back(&open);
    SendToWindow(hwnd, WM_INITDLG, 0, static_cast<MPARAM>(reinterpret_cast<uintptr_t>(createParams)));
    if (!open.dismissed) {
        open.window->Show();
        PumpMessagesUntil([&open] { return open.dismissed; });
    }
    open.window->Hide();
    std::erase(openDialogs, &open);
    Unregister(open);
    return open.result;
}

BOOL DialogDismiss(HWND dialog, USHORT result)
{
    OpenDialog* open = FindDialog(dialog);
    if (!open)
        return FALSE;
    open->dismissed = true;
    open->result = result;
    open->window->Hide();
    return TRUE;
}

// A command that reaches default processing ends the dialog with the command
// as its result; closing the dialog acts as its Cancel button.
MRESULT DialogDefaultProc(HWND dialog, USHORT msg, MPARAM mp1, MPARAM)
{
    switch (msg) {
    case WM_COMMAND:
        DialogDismiss(dialog, SHORT1FROMMP(mp1));
        return 0;
    case WM_CLOSE:
        return SendToWindow(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    default:
        return 0;
    }
}

HWND DialogItemWindow(HWND dialog, USHORT id)
{
    const ItemRef item = FindItemById(dialog, id);
    return item.dialog ? item.dialog->items[item.index] : 0;
}

// The value is whatever ReadDialogNumber makes of the text; the result says
// whether the text was a clean number (dialog_number.cpp has the rules).
BOOL DialogQueryItemShort(HWND dialog, USHORT id, SHORT* result, BOOL isSigned)
{
    const ItemRef item = FindItemById(dialog, id);
    std::string text;
    if (!result)
        return FALSE;
    *result = 0;
    if (!item.dialog || !item.dialog->window->Text(item.index, &text))
        return FALSE;
    const DialogNumber number = ReadDialogNumber(text, isSigned);
    *result = number.value;
    return number.exact;
}

BOOL DialogSetItemShort(HWND dialog, USHORT id, USHORT value, BOOL isSigned)
{
    const ItemRef item = FindItemById(dialog, id);
    return item.dialog && item.dialog->window->SetText(item.index, WriteDialogNumber(value, isSigned));
}

// A message for the dialog itself goes to its procedure; items know the check
// box messages (BM_SETCHECK answers the state it replaced) and nothing else.
MRESULT DialogItemMessage(HWND item, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    const ItemRef ref = FindItem(item);
    if (!ref.dialog)
        return FindDialog(item) ? SendToWindow(item, msg, mp1, mp2) : 0;
    DialogWindow& window = *ref.dialog->window;
    const bool checked = window.Checked(ref.index);
    switch (msg) {
    case BM_QUERYCHECK:
        return checked;
    case BM_SETCHECK:
        window.SetChecked(ref.index, SHORT1FROMMP(mp1) != 0);
        return checked;
    default:
        return 0;
    }
}

// On the dialog itself a parameter applies to every item, as items inherit
// their dialog's presentation.
BOOL DialogSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value)
{
    BOOL applied = FALSE;
    const ItemRef item = FindItem(hwnd);
    if (item.dialog) {
        ApplyPresParam(item, id, size, value, &applied);
    } else if (OpenDialog* open = FindDialog(hwnd)) {
        for (size_t i = 0; i < open->items.size(); ++i)
            ApplyPresParam({open, i}, id, size, value, &applied);
    }
    return applied;
}
