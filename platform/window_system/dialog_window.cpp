// SPDX-License-Identifier: MIT
// The FLTK side of an open dialog: measuring the dialog font, placing the
// window, building the widgets, keyboard focus, and turning button presses,
// Esc and the window manager's close button into messages.
#include "dialog_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cctype>

#include "dialog_font.h"
#include "dialog_geometry.h"
#include "dialog_widgets.h"
#include "display_resolution.h"

namespace {

constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr int FOCUS_TRIES = 100; // at 20 ms: how long to wait for the map
constexpr double FOCUS_RETRY_SECONDS = 0.02;

Fl_Font FltkFace(DialogFace face)
{
    switch (face) {
    case DialogFace::Sans:
        return FL_HELVETICA;
    case DialogFace::Mono:
        return FL_COURIER;
    case DialogFace::Serif:
        break;
    }
    return FL_TIMES;
}

// The dialog's template position counts from its owner: the most recently
// active top-level window that is neither a modal box nor an outline. Without
// one it counts from the screen, the desktop being the dialog's parent.
PixelBox OwnerBox()
{
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
        if (!window->modal() && !window->override())
            return {window->x(), window->y(), window->w(), window->h()};
    int x, y, w, h;
    Fl::screen_xywh(x, y, w, h, 0);
    return {x, y, w, h};
}

PixelBox WorkArea(const PixelBox& owner)
{
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h, owner.x + owner.w / 2, owner.y + owner.h / 2);
    return {x, y, w, h};
}

bool IsMapped(Window xid)
{
    XWindowAttributes attributes;
    return xid && XGetWindowAttributes(fl_display, xid, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

// The dialog is modal, so every key it leaves unused stops here: FLTK would
// otherwise offer it to the window under the pointer, the owner included.
class DialogWindow::Frame : public Fl_Double_Window {
public:
    Frame(const PixelBox& b, const char* title) : Fl_Double_Window(b.x, b.y, b.w, b.h) { copy_label(title); }

    int handle(int event) override
    {
        if (Fl_Double_Window::handle(event))
            return 1;
        if (event != FL_SHORTCUT)
            return 0;
        if (Fl::event_key() == FL_Escape)
            do_callback();
        else
            TryWithCaseSwapped();
        return 1;
    }

private:
    // FLTK retries an unused letter with its case swapped only after offering
    // it elsewhere; the same retry here keeps plain-letter mnemonics working.
    void TryWithCaseSwapped()
    {
        char* text = const_cast<char*>(Fl::event_text());
        if (!std::isalpha(static_cast<unsigned char>(text[0])))
            return;
        text[0] ^= 0x20;
        Fl_Double_Window::handle(FL_SHORTCUT);
        text[0] ^= 0x20;
    }
};

DialogWindow::DialogWindow(const DLGTEMPLATE& dialog, Sender send) : dialog_(dialog), send_(std::move(send))
{
    // Dialog units come from the font every widget draws its text in.
    const DialogFontMetrics font = MeasureDialogFont();
    const int fontSize = DialogFontSize();
    const PixelBox owner = OwnerBox();
    frame_ = std::make_unique<Frame>(PlaceDialog(dialog, font, owner, WorkArea(owner)), dialog.title);
    for (USHORT i = 0; i < dialog.itemCount; ++i) {
        const DLGITEM& item = dialog.items[i];
        Fl_Widget* widget = CreateDialogWidget(item, DialogItemBox(item, dialog.cy, font), fontSize);
        if (item.kind == DlgItemKind::DefaultButton || item.kind == DlgItemKind::PushButton)
            widget->callback(OnButton, this);
        widgets_.push_back(widget);
    }
    frame_->end();
    frame_->size_range(frame_->w(), frame_->h(), frame_->w(), frame_->h());
    frame_->set_modal();
    frame_->callback(OnClose, this);
}

DialogWindow::~DialogWindow() { Fl::remove_timeout(FocusWhenMapped, this); }

void DialogWindow::Show()
{
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(fl_display, &focus, &revertTo);
    previousFocus_ = focus;
    frame_->show();
    FocusFirstControl();
    focusTries_ = 0;
    Fl::add_timeout(0.0, FocusWhenMapped, this);
}

// Only a window of ours gets the keyboard back; another client's window may
// be gone by now, and that is its window manager's business.
void DialogWindow::Hide()
{
    Fl::remove_timeout(FocusWhenMapped, this);
    frame_->hide();
    if (fl_find(previousFocus_) && IsMapped(previousFocus_))
        XSetInputFocus(fl_display, previousFocus_, RevertToParent, CurrentTime);
}

// FLTK sets no X input focus when a window is shown, and setting it before the
// window is viewable is an error, so this waits for the map.
void DialogWindow::FocusWhenMapped(void* self)
{
    auto* dialog = static_cast<DialogWindow*>(self);
    if (!dialog->TakeKeyboard() && ++dialog->focusTries_ < FOCUS_TRIES)
        Fl::repeat_timeout(FOCUS_RETRY_SECONDS, FocusWhenMapped, self);
}

bool DialogWindow::TakeKeyboard()
{
    const Window xid = fl_xid(frame_.get());
    if (!IsMapped(xid))
        return false;
    XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
    FocusFirstControl();
    return true;
}

void DialogWindow::FocusFirstControl()
{
    if (frame_->contains(Fl::focus()))
        return;
    for (Fl_Widget* widget : widgets_)
        if (widget->take_focus())
            return;
}

void DialogWindow::OnButton(Fl_Widget* widget, void* self)
{
    auto* dialog = static_cast<DialogWindow*>(self);
    for (size_t i = 0; i < dialog->widgets_.size(); ++i)
        if (dialog->widgets_[i] == widget)
            dialog->send_(WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(dialog->dialog_.items[i].id)),
                          MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

// Esc acts as the Cancel button; the window manager's close button closes the
// dialog the way its system menu would, through WM_CLOSE.
void DialogWindow::OnClose(Fl_Widget*, void* self)
{
    auto* dialog = static_cast<DialogWindow*>(self);
    if (Fl::event() == FL_CLOSE)
        dialog->send_(WM_CLOSE, 0, 0);
    else
        dialog->send_(WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

bool DialogWindow::Checked(size_t item) const
{
    auto* box = dynamic_cast<Fl_Check_Button*>(widgets_.at(item));
    return box && box->value();
}

bool DialogWindow::SetChecked(size_t item, bool checked)
{
    auto* box = dynamic_cast<Fl_Check_Button*>(widgets_.at(item));
    if (box)
        box->value(checked);
    return box;
}

bool DialogWindow::Text(size_t item, std::string* text) const
{
    auto* input = dynamic_cast<Fl_Input*>(widgets_.at(item));
    if (input)
        *text = input->value();
    return input;
}

bool DialogWindow::SetText(size_t item, const std::string& text)
{
    auto* input = dynamic_cast<Fl_Input*>(widgets_.at(item));
    if (input)
        input->value(text.c_str());
    return input;
}

void DialogWindow::SetFont(size_t item, const PresFont& font)
{
    const int size = FontPixels(font.points, DisplayResolution());
    Fl_Widget* widget = widgets_.at(item);
    widget->labelfont(FltkFace(font.face));
    widget->labelsize(size);
    if (auto* input = dynamic_cast<Fl_Input*>(widget)) {
        input->textfont(FltkFace(font.face));
        input->textsize(size);
    }
    widget->redraw();
}

void DialogWindow::SetColour(size_t item, const PresColour& colour)
{
    Fl_Widget* widget = widgets_.at(item);
    widget->labelcolor(fl_rgb_color(colour.red, colour.green, colour.blue));
    if (auto* input = dynamic_cast<Fl_Input*>(widget))
        input->textcolor(widget->labelcolor());
    widget->redraw();
}
