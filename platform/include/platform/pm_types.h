// SPDX-License-Identifier: MIT
// Basic types, records and constants of the windowing platform that orvane and
// TESSMIR are written against. Widths follow the 16/32-bit conventions the
// program relies on (a message parameter is 32 bits, a flag a 16-bit word).
// Start here before reading any other platform header.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using UCHAR = uint8_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using LONG = int32_t;
using ULONG = uint32_t;
using BOOL = uint16_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

using HAB = ULONG;      // anchor block
using HMQ = ULONG;      // message queue
using HWND = ULONG;     // window
using HPS = ULONG;      // presentation space
using HDC = ULONG;      // device context
using HINI = LONG;      // profile handle
using HMODULE = USHORT; // loaded module
using TID = USHORT;     // thread id
using SEL = USHORT;     // memory segment selector
using MPARAM = ULONG;
using MRESULT = ULONG;

using PFNWP = MRESULT (*)(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// A sum cut to the width of SHORT or LONG, wrapping as the program's 16- and
// 32-bit arithmetic does: a stored rectangle may hold any values, and sums
// with its edges must wrap, never overflow.
template <typename WORD> constexpr WORD WrappedSum(int64_t a, int64_t b) { return static_cast<WORD>(a + b); }

// ---- system versions -------------------------------------------------------------
// Major versions as DosGetVersion reports them: the full system, and from
// SAVER_ONLY_VERSION on the platform where only the saver's part is offered
// (no memory display) and only the desktop's own screen group counts.
constexpr BYTE FULL_VERSION = 10;
constexpr BYTE SAVER_ONLY_VERSION = 20;

struct POINTL {
    LONG x;
    LONG y;
};

// Right and top edges are exclusive; origin at the lower left, y grows upward.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
static_assert(sizeof(RECTL) == 16, "a stored window rectangle is 16 bytes");

struct QMSG {
    HWND hwnd;
    USHORT msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
};

// Window position record.
struct SWP {
    USHORT fs;
    SHORT cy;
    SHORT cx;
    SHORT y;
    SHORT x;
    HWND hwndInsertBehind;
    HWND hwnd;
};

struct TRACKINFO {
    SHORT cxBorder;
    SHORT cyBorder;
    SHORT cxGrid;
    SHORT cyGrid;
    SHORT cxKeyboard;
    SHORT cyKeyboard;
    RECTL rclTrack;
    RECTL rclBoundary;
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    USHORT fs;
};

// ---- message parameters ---------------------------------------------------
inline USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(mp & 0xFFFF); }
inline USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>(mp >> 16); }
inline MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) { return static_cast<MPARAM>(lo) | (static_cast<MPARAM>(hi) << 16); }
inline MPARAM MPFROMSHORT(USHORT s) { return s; }

// ---- handles and special values ---------------------------------------------
constexpr HWND HWND_DESKTOP = 1;
constexpr HINI HINI_USERPROFILE = -1;

// ---- messages -----------------------------------------------------------------
constexpr USHORT WM_NULL = 0x0000;
constexpr USHORT WM_CREATE = 0x0001;
constexpr USHORT WM_DESTROY = 0x0002;
constexpr USHORT WM_COMMAND = 0x0020;
constexpr USHORT WM_PAINT = 0x0023;
constexpr USHORT WM_TIMER = 0x0024;
constexpr USHORT WM_CLOSE = 0x0029;
constexpr USHORT WM_QUIT = 0x002A;
constexpr USHORT WM_INITDLG = 0x003B;
constexpr USHORT WM_SAVEAPPLICATION = 0x003E;
constexpr USHORT WM_MOUSEMOVE = 0x0070;
constexpr USHORT WM_BUTTON1DOWN = 0x0071;
constexpr USHORT WM_BUTTON1UP = 0x0072;
constexpr USHORT WM_BUTTON1DBLCLK = 0x0073;
constexpr USHORT WM_BUTTON2DOWN = 0x0074;
constexpr USHORT WM_BUTTON2UP = 0x0075;
constexpr USHORT WM_BUTTON2DBLCLK = 0x0076;
constexpr USHORT WM_BUTTON3DOWN = 0x0077;
constexpr USHORT WM_BUTTON3UP = 0x0078;
constexpr USHORT WM_BUTTON3DBLCLK = 0x0079;
constexpr USHORT WM_CHAR = 0x007A;
constexpr USHORT WM_VIOCHAR = 0x007B;
constexpr USHORT BM_QUERYCHECK = 0x0124;
constexpr USHORT BM_SETCHECK = 0x0125;

// ---- WM_CHAR key flags and virtual keys -------------------------------------------
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;

constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_ENTER = 0x1E;
constexpr USHORT VK_F1 = 0x20;
constexpr USHORT VK_F7 = 0x26;
constexpr USHORT VK_F10 = 0x29;
constexpr USHORT VK_F12 = 0x2B;

// ---- window styles, frame flags, positioning ------------------------------------
constexpr ULONG WS_VISIBLE = 0x80000000u;
constexpr ULONG FCF_TITLEBAR = 0x0001;
constexpr ULONG FCF_SYSMENU = 0x0002;
constexpr ULONG FCF_DLGBORDER = 0x0100;
constexpr ULONG FCF_TASKLIST = 0x0800;
constexpr ULONG FCF_NOBYTEALIGN = 0x1000;

constexpr USHORT SWP_SIZE = 0x0001;
constexpr USHORT SWP_MOVE = 0x0002;

constexpr USHORT TF_MOVE = 0x000F;
constexpr USHORT TF_SETPOINTERPOS = 0x0010;
constexpr USHORT TF_GRID = 0x0020;
constexpr USHORT TF_STANDARD = 0x0040;
constexpr USHORT TF_ALLINBOUNDARY = 0x0080;

constexpr SHORT SV_CXSCREEN = 20;
constexpr SHORT SV_CYSCREEN = 21;

// ---- drawing -----------------------------------------------------------------
constexpr USHORT DT_LEFT = 0x0000;
constexpr USHORT DT_TOP = 0x0000;
constexpr USHORT DT_CENTER = 0x0100;
constexpr USHORT DT_VCENTER = 0x0400;
constexpr USHORT DT_MNEMONIC = 0x2000;
constexpr USHORT DT_WORDBREAK = 0x4000;
constexpr USHORT DT_ERASERECT = 0x8000;

constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_NEUTRAL = 7;

constexpr LONG TXTBOX_TOPLEFT = 0;
constexpr LONG TXTBOX_BOTTOMLEFT = 1;
constexpr LONG TXTBOX_TOPRIGHT = 2;
constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
constexpr LONG TXTBOX_CONCAT = 4;
constexpr LONG TXTBOX_COUNT = 5;

// ---- message box --------------------------------------------------------------
constexpr USHORT MB_OK = 0x0000;
constexpr USHORT MB_ICONEXCLAMATION = 0x0020;

// ---- dialogs ------------------------------------------------------------------
constexpr USHORT DID_OK = 1;
constexpr USHORT DID_CANCEL = 2;
constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_FONTNAMESIZE = 15;
constexpr LONG CAPS_HORIZONTAL_FONT_RES = 37;

// ---- hooks ----------------------------------------------------------------------
constexpr SHORT HK_INPUT = 1;

// ---- thread priority and segments -----------------------------------------------
constexpr USHORT PRTYS_THREAD = 2;
constexpr USHORT PRTYC_REGULAR = 2;
constexpr SHORT PRTYD_MINIMUM = -31;
constexpr USHORT SEG_NONSHARED = 0;

// ---- global information segment ---------------------------------------------------
// Only the two screen-group bytes are read; they sit at offsets 24 and 25.
struct GINFOSEG {
    BYTE reserved[24];
    BYTE sgCurrent;
    BYTE sgMax;
};
static_assert(offsetof(GINFOSEG, sgCurrent) == 24 && offsetof(GINFOSEG, sgMax) == 25);
// The screen group that shows the desktop, in sgCurrent.
constexpr BYTE DESKTOP_GROUP = 1;
