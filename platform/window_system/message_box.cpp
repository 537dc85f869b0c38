// SPDX-License-Identifier: MIT
// The message box; see message_box.h. Its text is drawn literally (no FLTK
// symbols or shortcuts) and wrapped to a readable width; the box opens in the
// middle of the screen with the keyboard, so Enter, Space or Esc end it. Its
// text is in the dialogs' system font, and every measure below (given for a
// 14-pixel font) grows with it.
#include "message_box.h"

#include <algorithm>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "dialog_font.h"
#include "display_connection.h"
#include "frame_window.h"
#include "message_pump.h"
#include "window_manager_hints.h"

namespace {

constexpr USHORT OK_BUTTON_ID = 1;
constexpr int BASE_PIXELS = 14;

struct Measures {
    int font;
    int margin;
    int iconSize;
    int maximumTextWidth;
    int buttonWidth;
    int buttonHeight;
};

Measures MeasuresFor(int font)
{
    const auto scaled = [font](int pixels) { return pixels * font / BASE_PIXELS; };
    return {font, scaled(14), scaled(32), scaled(360), scaled(80), scaled(26)};
}
// Centred beside the icon when it is one line, from the top when it is more.
constexpr Fl_Align TEXT_ALIGN = FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP;

// A yellow warning triangle with an exclamation mark.
class ExclamationIcon : public Fl_Widget {
public:
    ExclamationIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}
    void draw() override
    {
        const int l = x(), t = y(), s = w();
        fl_color(fl_rgb_color(0xF2, 0xC0, 0x1E));
        fl_polygon(l + s / 2, t + 1, l + s - 1, t + s - 2, l, t + s - 2);
        fl_color(FL_BLACK);
        fl_loop(l + s / 2, t + 1, l + s - 1, t + s - 2, l, t + s - 2);
        fl_font(FL_HELVETICA_BOLD, s * 2 / 3);
        fl_draw("!", l, t + s / 5, s, s * 4 / 5, FL_ALIGN_CENTER, nullptr, 0);
    }
};

class LiteralText : public Fl_Widget {
public:
    LiteralText(int x, int y, int w, int h, const std::string& text) : Fl_Widget(x, y, w, h), text_(text) {}
    void draw() override
    {
        fl_font(DIALOG_FACE, labelsize());
        fl_color(FL_FOREGROUND_COLOR);
        fl_draw(text_.c_str(), x(), y(), w(), h(), TEXT_ALIGN, nullptr, 0);
    }

private:
    std::string text_;
};

void TextSize(const std::string& text, const Measures& m, int* width, int* height)
{
    fl_font(DIALOG_FACE, m.font);
    *width = m.maximumTextWidth;
    *height = 0;
    fl_measure(text.c_str(), *width, *height, 0);
    *width = std::max(*width, 1);
    *height = std::max(*height, m.iconSize);
}

void Finish(Fl_Widget*, void* data) { *static_cast<bool*>(data) = true; }

}

USHORT ShowMessageBox(const char* text, const char* caption)
{
    if (!DisplayOpen())
        return 0;
    const std::string message = text ? text : "";
    const Measures m = MeasuresFor(DialogFontSize());
    int textWidth = 0;
    int textHeight = 0;
    TextSize(message, m, &textWidth, &textHeight);
    const int width = std::max(m.margin * 3 + m.iconSize + textWidth, m.buttonWidth + 2 * m.margin);
    const int height = m.margin * 3 + textHeight + m.buttonHeight;

    bool finished = false;
    Fl_Window box((ScreenWidth() - width) / 2, (ScreenHeight() - height) / 2, width, height, caption ? caption : "");
    ExclamationIcon icon(m.margin, m.margin, m.iconSize);
    LiteralText label(m.margin * 2 + m.iconSize, m.margin, textWidth, textHeight, message);
    label.labelsize(m.font);
    Fl_Return_Button ok((width - m.buttonWidth) / 2, height - m.margin - m.buttonHeight, m.buttonWidth, m.buttonHeight,
                        "OK");
    ok.labelsize(m.font);
    ok.callback(Finish, &finished);
    box.end();
    box.callback(Finish, &finished);
    box.set_modal();
    box.show();
    box.wait_for_expose();
    GiveInputFocus(fl_xid(&box));
    PumpMessagesUntil([&] { return finished; });
    box.hide();
    FocusMainClientWindow();
    return OK_BUTTON_ID;
}
