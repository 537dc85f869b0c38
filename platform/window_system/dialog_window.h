// SPDX-License-Identifier: MIT
// One open dialog's FLTK window: a decorated top-level window holding one
// widget per template item, in template order (which is FLTK's tab order).
// It knows nothing of window handles; what the user does comes out through
// the sender as the messages the dialog procedure expects.
#pragma once

#include <FL/Fl_Window.H>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog_presparam.h"
#include "platform/pm_dialog_template.h"

class DialogWindow {
public:
    using Sender = std::function<void(USHORT msg, MPARAM mp1, MPARAM mp2)>;

    DialogWindow(const DLGTEMPLATE& dialog, Sender send);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Shows the dialog modally next to the window that has been active, and
    // gives it the keyboard as soon as the X server has mapped it.
    void Show();
    // Hides it and hands the keyboard back to the window that had it.
    void Hide();

    // Item access by template index; false or empty for the wrong item kind.
    bool Checked(size_t item) const;
    bool SetChecked(size_t item, bool checked);
    bool Text(size_t item, std::string* text) const;
    bool SetText(size_t item, const std::string& text);
    void SetFont(size_t item, const PresFont& font);
    void SetColour(size_t item, const PresColour& colour);

private:
    class Frame;

    static void OnButton(Fl_Widget* widget, void* self);
    static void OnClose(Fl_Widget* frame, void* self);
    static void FocusWhenMapped(void* self);

    bool TakeKeyboard();
    void FocusFirstControl();

    const DLGTEMPLATE& dialog_;
    Sender send_;
    std::unique_ptr<Frame> frame_;
    std::vector<Fl_Widget*> widgets_; // owned by frame_
    unsigned long previousFocus_ = 0; // X window that had the keyboard before
    int focusTries_ = 0;
};
