// SPDX-License-Identifier: MIT
// One round trip for the start-up's atoms; see startup_atoms.h.
#include "startup_atoms.h"

#include <iterator>

namespace {

// FLTK 1.3's, in the order fl_open_display asks for them, then the window
// manager hints' own. A name missing here costs its own round trip as
// before; a name no one asks for costs a few bytes in the one request.
char* startupAtoms[] = {
    const_cast<char*>("WM_DELETE_WINDOW"),
    const_cast<char*>("WM_PROTOCOLS"),
    const_cast<char*>("_MOTIF_WM_HINTS"),
    const_cast<char*>("TARGETS"),
    const_cast<char*>("CLIPBOARD"),
    const_cast<char*>("TIMESTAMP"),
    const_cast<char*>("PRIMARY_TIMESTAMP"),
    const_cast<char*>("CLIPBOARD_TIMESTAMP"),
    const_cast<char*>("XdndAware"),
    const_cast<char*>("XdndSelection"),
    const_cast<char*>("XdndEnter"),
    const_cast<char*>("XdndTypeList"),
    const_cast<char*>("XdndPosition"),
    const_cast<char*>("XdndLeave"),
    const_cast<char*>("XdndDrop"),
    const_cast<char*>("XdndStatus"),
    const_cast<char*>("XdndActionCopy"),
    const_cast<char*>("XdndFinished"),
    const_cast<char*>("text/uri-list"),
    const_cast<char*>("text/plain;charset=UTF-8"),
    const_cast<char*>("text/plain;charset=utf-8"),
    const_cast<char*>("text/plain"),
    const_cast<char*>("TEXT"),
    const_cast<char*>("COMPOUND_TEXT"),
    const_cast<char*>("UTF8_STRING"),
    const_cast<char*>("image/bmp"),
    const_cast<char*>("image/png"),
    const_cast<char*>("INCR"),
    const_cast<char*>("_NET_WM_PID"),
    const_cast<char*>("_NET_WM_NAME"),
    const_cast<char*>("_NET_WM_ICON_NAME"),
    const_cast<char*>("_NET_SUPPORTING_WM_CHECK"),
    const_cast<char*>("_NET_WM_STATE"),
    const_cast<char*>("_NET_WM_STATE_FULLSCREEN"),
    const_cast<char*>("_NET_WM_FULLSCREEN_MONITORS"),
    const_cast<char*>("_NET_WORKAREA"),
    const_cast<char*>("_NET_WM_ICON"),
    const_cast<char*>("_NET_ACTIVE_WINDOW"),
    const_cast<char*>("WM_LOCALE_NAME"),
    const_cast<char*>("_NET_WM_STATE_SKIP_TASKBAR"),
    const_cast<char*>("_NET_WM_USER_TIME"),
};

} // namespace

void InternStartupAtoms(Display* display)
{
    Atom atoms[std::size(startupAtoms)];
    XInternAtoms(display, startupAtoms, static_cast<int>(std::size(startupAtoms)), False, atoms);
}
