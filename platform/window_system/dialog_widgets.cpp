// SPDX-License-Identifier: MIT
// Widgets for the dialog item kinds. Static texts draw their labels in FLTK's
// shortcut notation, which is how "~" becomes an underline while "&" stays
// itself (the converted label carries "&&" for it). Number fields are plain
// inputs: no limit, no filter; the dialog procedure clamps what it reads.
#include "dialog_widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include "dialog_font.h"
#include "dialog_label.h"

namespace {

bool IsEnterKey() { return Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter; }

class DialogText : public Fl_Box {
public:
    DialogText(const PixelBox& b, Fl_Align textAlign) : Fl_Box(b.x, b.y, b.w, b.h)
    {
        set_flag(SHORTCUT_LABEL);
        align(textAlign | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    }
};

// A label's mnemonic (Alt+letter, or the letter alone where the focus does not
// take text) focuses the next control in template order that accepts focus,
// with the cursor after the text of an input.
class MnemonicLabel : public DialogText {
public:
    explicit MnemonicLabel(const PixelBox& b) : DialogText(b, FL_ALIGN_LEFT) {}

    int handle(int event) override
    {
        if (event != FL_SHORTCUT || !test_shortcut())
            return DialogText::handle(event);
        FocusNextControl();
        return 1;
    }

private:
    void FocusNextControl()
    {
        Fl_Group* group = parent();
        for (int i = group->find(this) + 1; i < group->children(); ++i) {
            Fl_Widget* next = group->child(i);
            if (!next->take_focus())
                continue;
            if (auto* input = dynamic_cast<Fl_Input*>(next))
                input->position(input->size());
            return;
        }
    }
};

// The caption sits on the top line of the frame, as in the platform's dialogs.
class GroupBox : public Fl_Box {
public:
    explicit GroupBox(const PixelBox& b) : Fl_Box(b.x, b.y, b.w, b.h) { set_flag(SHORTCUT_LABEL); }

    void draw() override
    {
        fl_font(labelfont(), labelsize());
        const int lineHeight = fl_height();
        const int frameTop = y() + lineHeight / 2;
        draw_box(FL_ENGRAVED_FRAME, x(), frameTop, w(), h() - (frameTop - y()), color());
        int labelWidth = 0;
        int labelHeight = 0;
        measure_label(labelWidth, labelHeight);
        const int labelX = x() + lineHeight / 2;
        fl_color(color());
        fl_rectf(labelX - 2, y(), labelWidth + 4, lineHeight);
        draw_label(labelX, y(), labelWidth, lineHeight, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    }
};

// Enter presses the push button that has the focus.
class PushButton : public Fl_Button {
public:
    explicit PushButton(const PixelBox& b) : Fl_Button(b.x, b.y, b.w, b.h) {}

    int handle(int event) override
    {
        if (event == FL_KEYBOARD && Fl::focus() == this && IsEnterKey())
            return Press();
        return Fl_Button::handle(event);
    }

protected:
    int Press()
    {
        simulate_key_action();
        do_callback();
        return 1;
    }
};

// The default button takes Enter wherever the focus is, unless a focused push
// button took it first, and wears a dark outline to show it.
class DefaultButton : public PushButton {
public:
    explicit DefaultButton(const PixelBox& b) : PushButton(b) {}

    int handle(int event) override
    {
        if (event == FL_SHORTCUT && IsEnterKey())
            return Press();
        return PushButton::handle(event);
    }

    void draw() override
    {
        PushButton::draw();
        fl_color(FL_FOREGROUND_COLOR);
        fl_rect(x(), y(), w(), h());
    }
};

// The platform draws an entry field's border outside its rectangle: 3 pixels
// with a 14-pixel system font, growing with it.
int FieldMargin(int fontSize) { return (3 * fontSize + 7) / 14; }

Fl_Widget* CreateNumberField(const PixelBox& b, int fontSize)
{
    const int margin = FieldMargin(fontSize);
    auto* input = new Fl_Input(b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin);
    input->when(FL_WHEN_NEVER);
    return input;
}

Fl_Widget* CreateBareWidget(DlgItemKind kind, const PixelBox& b, int fontSize)
{
    switch (kind) {
    case DlgItemKind::CentredText:
        return new DialogText(b, FL_ALIGN_TOP | FL_ALIGN_WRAP);
    case DlgItemKind::GroupBox:
        return new GroupBox(b);
    case DlgItemKind::MnemonicLabel:
        return new MnemonicLabel(b);
    case DlgItemKind::PlainLabel:
        return new DialogText(b, FL_ALIGN_TOP_LEFT);
    case DlgItemKind::CheckBox: {
        auto* box = new Fl_Check_Button(b.x, b.y, b.w, b.h);
        box->when(FL_WHEN_NEVER);
        return box;
    }
    case DlgItemKind::NumberField:
        return CreateNumberField(b, fontSize);
    case DlgItemKind::DefaultButton:
        return new DefaultButton(b);
    case DlgItemKind::PushButton:
        break;
    }
    return new PushButton(b);
}

} // namespace

Fl_Widget* CreateDialogWidget(const DLGITEM& item, const PixelBox& box, int fontSize)
{
    Fl_Widget* widget = CreateBareWidget(item.kind, box, fontSize);
    widget->labelfont(DIALOG_FACE);
    widget->labelsize(fontSize);
    if (auto* input = dynamic_cast<Fl_Input*>(widget)) {
        input->textfont(DIALOG_FACE);
        input->textsize(fontSize);
    }
    if (item.kind != DlgItemKind::NumberField)
        widget->copy_label(ConvertDialogLabel(item.text).c_str());
    return widget;
}
