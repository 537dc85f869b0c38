// SPDX-License-Identifier: MIT
// Measures every text of the program's two settings dialogs against the
// control that shows it, on the display it runs on, with the widgets, boxes
// and fonts the dialog facility uses there (the descriptive line in the
// 12-point serif face its procedure sets). Prints the resolution, each
// dialog's size and one line per control; exits 1 when a text does not fit
// its control or a wrapped text leaves one word alone on its last line.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_font.h"
#include "dialog_geometry.h"
#include "dialog_presparam.h"
#include "dialog_templates.h"
#include "dialog_widgets.h"
#include "display_resolution.h"
#include "orvane.h"

namespace {

constexpr int descriptionPoints = 12;
const char widestNumber[] = "65535"; // what a number field must show whole

struct Extent {
    int w;
    int h;
};

// The text as it is shown: the mnemonic marker is drawn as an underline.
std::string Shown(const char* text)
{
    std::string shown;
    for (const char* c = text; *c; ++c)
        if (*c != '~')
            shown += *c;
    return shown;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Greedy word wrap at width, as FLTK wraps a label: the lines and their
// word counts. A word wider than the width still stands on a line of its own.
struct Line {
    std::string text;
    int words;
};

std::vector<Line> Wrap(const std::string& text, int width)
{
    std::vector<Line> lines;
    for (const std::string& word : Words(text)) {
        if (!lines.empty() && fl_width((lines.back().text + " " + word).c_str()) <= width) {
            lines.back().text += " " + word;
            ++lines.back().words;
        } else {
            lines.push_back({word, 1});
        }
    }
    return lines;
}

// The room a widget leaves its text, by how FLTK 1.3 draws each kind.
Extent Room(const DLGITEM& item, const Fl_Widget& widget)
{
    const int dw = Fl::box_dw(widget.box());
    const int dh = Fl::box_dh(widget.box());
    const int leftAligned = 6; // FLTK insets a left-aligned label or input text by 3 on each side
    switch (item.kind) {
    case DlgItemKind::CentredText:
        return {widget.w(), widget.h()};
    case DlgItemKind::GroupBox:
        return {widget.w() - fl_height(), widget.h()};
    case DlgItemKind::MnemonicLabel:
    case DlgItemKind::PlainLabel:
        return {widget.w() - leftAligned, widget.h()};
    case DlgItemKind::CheckBox: // 2 pixels, the indicator (labelsize square), 2 pixels
        return {widget.w() - widget.labelsize() - 4, widget.h()};
    case DlgItemKind::NumberField:
        return {widget.w() - dw - leftAligned, widget.h() - dh};
    case DlgItemKind::DefaultButton:
    case DlgItemKind::PushButton:
        break;
    }
    return {widget.w() - dw, widget.h() - dh};
}

bool CheckItem(const DLGITEM& item, Fl_Widget& widget)
{
    const bool field = item.kind == DlgItemKind::NumberField;
    const std::string text = field ? widestNumber : Shown(item.text);
    fl_font(widget.labelfont(), widget.labelsize());
    const Extent room = Room(item, widget);
    const bool wraps = item.kind == DlgItemKind::CentredText;
    const std::vector<Line> lines = wraps ? Wrap(text, room.w) : std::vector<Line>{{text, 1}};
    int wide = 0;
    for (const Line& line : lines)
        wide = std::max(wide, static_cast<int>(std::ceil(fl_width(line.text.c_str()))));
    const int high = static_cast<int>(lines.size()) * fl_height();
    const bool loneWord = lines.size() > 1 && lines.back().words == 1;
    const bool fits = wide <= room.w && high <= room.h && !loneWord;
    std::printf("  %-44s text %4dx%-3d room %4dx%-3d lines %zu%s%s\n", text.c_str(), wide, high, room.w, room.h,
                lines.size(), loneWord ? ", one word alone on the last" : "", fits ? "" : "  DOES NOT FIT");
    return fits;
}

bool CheckDialog(const DLGTEMPLATE& dialog)
{
    const DialogFontMetrics font = MeasureDialogFont();
    const PixelBox client = DialogClientBox(dialog, font);
    std::printf("dialog %u size %d %d\n", dialog.id, client.w, client.h);
    Fl_Window frame(client.w, client.h);
    bool allFit = true;
    for (USHORT i = 0; i < dialog.itemCount; ++i) {
        const DLGITEM& item = dialog.items[i];
        Fl_Widget* widget = CreateDialogWidget(item, DialogItemBox(item, dialog.cy, font), DialogFontSize());
        if (item.id == ID_DESCRIPTION) {
            widget->labelfont(FL_TIMES);
            widget->labelsize(FontPixels(descriptionPoints, DisplayResolution()));
        }
        allFit = CheckItem(item, *widget) && allFit;
    }
    frame.end();
    return allFit;
}

} // namespace

int main()
{
    fl_open_display();
    std::printf("resolution %d\n", DisplayResolution());
    bool allFit = true;
    for (size_t i = 0; i < DIALOG_TEMPLATE_COUNT; ++i)
        allFit = CheckDialog(*DIALOG_TEMPLATES[i]) && allFit;
    return allFit ? 0 : 1;
}
