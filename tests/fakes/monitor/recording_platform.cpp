// SPDX-License-Identifier: MIT
// The recording fake: every call journaled, every result scripted.
#include "recording_platform.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "orvane.h"

// The platform functions below are free functions with no object of their own, so they reach the
// scripted results and the journal through this pointer. A RecordingPlatform must therefore be
// alive before any of them is called.
RecordingPlatform* RecordingPlatform::current = nullptr;

namespace {
std::string ProfileKey(const char* app, const char* key)
{
    // One key format serves the data, integer and string maps alike, so a test that fills them
    // must write "app/key" too.
    return std::string(app) + "/" + key;
}

// The journal names messages, controls and the timer as the code does, so an
// expected journal reads as the code it checks; anything else stays a number.
#define NAMED(constant) {constant, #constant}
// Messages and ids have maps of their own because the same number may mean one thing as a message
// and another as an id.
const std::map<long long, const char*> messageNames = {
    NAMED(WM_NULL),         NAMED(WM_CREATE),        NAMED(WM_DESTROY),       NAMED(WM_COMMAND),
    NAMED(WM_PAINT),        NAMED(WM_TIMER),         NAMED(WM_CLOSE),         NAMED(WM_QUIT),
    NAMED(WM_INITDLG),      NAMED(WM_SAVEAPPLICATION), NAMED(WM_MOUSEMOVE),   NAMED(WM_BUTTON1DOWN),
    NAMED(WM_BUTTON1UP),    NAMED(WM_BUTTON1DBLCLK), NAMED(WM_BUTTON2DOWN),   NAMED(WM_BUTTON2UP),
    NAMED(WM_BUTTON2DBLCLK), NAMED(WM_BUTTON3DOWN),  NAMED(WM_BUTTON3UP),     NAMED(WM_BUTTON3DBLCLK),
    NAMED(WM_CHAR),         NAMED(WM_VIOCHAR),       NAMED(BM_QUERYCHECK),    NAMED(BM_SETCHECK),
};
const std::map<long long, const char*> idNames = {
    NAMED(DID_OK),          NAMED(DID_CANCEL),       NAMED(ID_TERMINATE),     NAMED(IDD_SETTINGS_FULL),
    NAMED(ID_BEANCOUNT),    NAMED(ID_UPDATEINTERVAL), NAMED(ID_MINIMUMSIZE),  NAMED(ID_DESCRIPTION),
    NAMED(ID_SAVERENABLED), NAMED(ID_SAVERDELAY),    NAMED(ID_BLANK8514),     NAMED(ID_BLANKVGA),
    NAMED(ID_BLANKMONO),    NAMED(ID_BLANKEGA),      NAMED(IDD_SETTINGS_SAVER), NAMED(TIMER_ID),
};
const std::map<long long, const char*> presParamNames = {NAMED(PP_FOREGROUNDCOLOR), NAMED(PP_FONTNAMESIZE)};
const std::map<long long, const char*> capsNames = {NAMED(CAPS_HORIZONTAL_FONT_RES)};
#undef NAMED

// A value missing from the map is written in decimal, so an unlisted message still leaves a
// readable entry.
std::string Named(const std::map<long long, const char*>& names, long long value)
{
    const auto name = names.find(value);
    return name != names.end() ? name->second : std::to_string(value);
}

std::string Message(USHORT msg) { return Named(messageNames, msg); }
std::string Id(USHORT id) { return Named(idNames, id); }
// A control's window by its id; any other window by its handle.
std::string Window(HWND hwnd)
{
    // Control handles are 0x10000 plus the id, the same offset WinSendMsg takes off again. The
    // handle 0x10000 + DID_OK is written as DID_OK, while 0x10000 itself would mean id 0 and stays
    // the number 65536.
    return hwnd > 0x10000 && hwnd <= 0x1FFFF ? Id(static_cast<USHORT>(hwnd - 0x10000)) : std::to_string(hwnd);
}
}

// The initializer saves the old pointer before the body replaces it, so fakes can nest. They must
// be destroyed in the reverse order of their making, or `current` is set back to the wrong one.
RecordingPlatform::RecordingPlatform() : previousCurrent(current) { current = this; }

RecordingPlatform::~RecordingPlatform() { current = previousCurrent; }

void RecordingPlatform::Record(std::string entry)
{
    {
        // The inner block ends the lock before onRecord runs. The callback may then call Journal()
        // or Record() itself, which take the same lock, and may block without holding up other
        // threads that record.
        std::lock_guard guard(lock);
        journal.push_back(entry);
    }
    if (onRecord)
        onRecord(entry);
}

std::vector<std::string> RecordingPlatform::Journal() const
{
    // The copy is made under the lock, so the caller can walk through it while other threads go on
    // recording.
    std::lock_guard guard(lock);
    return journal;
}

std::vector<std::string> RecordingPlatform::Calls(std::string_view prefix) const
{
    std::vector<std::string> matching;
    // The match is on the start of the entry's text, so "WinDestroy" finds both WinDestroyMsgQueue
    // and WinDestroyWindow, and an empty prefix finds every entry.
    for (const std::string& entry : Journal())
        if (entry.starts_with(prefix))
            matching.push_back(entry);
    return matching;
}

long RecordingPlatform::IndexOf(std::string_view prefix) const
{
    // The position is that of the first match, and -1 means none. Comparing two positions tells
    // which call came first, as long as ClearJournal was not called between the two lookups.
    const std::vector<std::string> all = Journal();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].starts_with(prefix))
            return static_cast<long>(i);
    return -1;
}

void RecordingPlatform::ClearJournal()
{
    // Only the journal is emptied. Scripted results, stored profile data, check states and dialog
    // numbers stay as they are.
    std::lock_guard guard(lock);
    journal.clear();
}

// ---- window system ----------------------------------------------------------------

HAB WinInitialize(ULONG options)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinInitialize", options));
    return p.anchor;
}

BOOL WinTerminate(HAB hab)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinTerminate", hab));
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, SHORT size)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinCreateMsgQueue", hab, size));
    return p.queue;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinDestroyMsgQueue", hmq));
    return TRUE;
}

BOOL WinRegisterClass(HAB hab, const char* className, PFNWP proc, ULONG style, USHORT windowWords)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinRegisterClass", hab, className, style, windowWords));
    // There is one slot for the procedure, not one per class: a second registration replaces the
    // first, and WinDispatchMsg calls whatever is here for any window.
    p.registeredProc = proc;
    return TRUE;
}

HWND WinCreateStdWindow(HWND parent, ULONG style, ULONG* createFlags, const char* clientClass,
                                        const char* title, ULONG clientStyle, HMODULE module, USHORT id,
                                        HWND* clientOut)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // The flags are journaled by value, so createFlags must point to something. A null title is
    // written as "null" to keep the entry printable.
    p.Record(CallText("WinCreateStdWindow", parent, style, *createFlags, clientClass, title ? title : "null",
                    clientStyle, module, id));
    *clientOut = p.client;
    return p.frame;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinDestroyWindow", hwnd));
    return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND behind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // The new position is not stored: WinQueryWindowPos goes on giving the scripted windowPos,
    // whatever was set here.
    p.Record(CallText("WinSetWindowPos", hwnd, behind, x, y, cx, cy, fs));
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* swp)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinQueryWindowPos", hwnd));
    *swp = p.windowPos;
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinQueryWindowRect", hwnd));
    *rect = p.clientRect;
    return TRUE;
}

BOOL WinCalcFrameRect(HWND frameWindow, RECTL* rect, BOOL frameToClient)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinCalcFrameRect", frameWindow, frameToClient));
    // A positive inset shrinks the frame to its client area, a negative one grows the client area
    // to its frame. If the border were 4, the rectangle 0, 0, 100, 50 would become 4, 4, 96, 46
    // one way and -4, -4, 104, 54 the other. The new rectangle is built in full before it is
    // assigned, so reading and writing through the same pointer is sound.
    const LONG inset = frameToClient ? p.FRAME_BORDER : -p.FRAME_BORDER;
    *rect = {rect->xLeft + inset, rect->yBottom + inset, rect->xRight - inset, rect->yTop - inset};
    return TRUE;
}

LONG WinQuerySysValue(HWND desktop, SHORT index)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinQuerySysValue", desktop, index));
    // Only the screen's width and height are scripted; any other index gives 0.
    return index == SV_CXSCREEN ? p.screenCx : index == SV_CYSCREEN ? p.screenCy : 0;
}

USHORT WinStartTimer(HAB hab, HWND hwnd, USHORT id, USHORT milliseconds)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinStartTimer", hab, hwnd, Id(id), milliseconds));
    // No timer is started, so no WM_TIMER follows from this call. A test puts one in `messages` or
    // calls the window procedure itself.
    return p.startTimerResult;
}

BOOL WinStopTimer(HAB hab, HWND hwnd, USHORT id)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinStopTimer", hab, hwnd, Id(id)));
    return TRUE;
}

USHORT WinMessageBox(HWND parent, HWND owner, const char* text, const char* caption, USHORT id,
                                     USHORT style)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinMessageBox", parent, owner, text, caption, id, style));
    return 1;
}

BOOL WinGetMsg(HAB hab, QMSG* qmsg, HWND filter, USHORT first, USHORT last)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinGetMsg", hab, filter, first, last));
    // Once the scripted messages are used up, the answer is WM_QUIT with FALSE, so a message loop
    // under test ends by itself instead of waiting. The filter and the message range are journaled
    // but not applied.
    if (p.messages.empty()) {
        *qmsg = {};
        qmsg->msg = WM_QUIT;
        return FALSE;
    }
    *qmsg = p.messages.front();
    p.messages.pop_front();
    return TRUE;
}

MRESULT WinDispatchMsg(HAB hab, QMSG* qmsg)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinDispatchMsg", hab, Window(qmsg->hwnd), Message(qmsg->msg)));
    // The procedure runs within this call, so whatever it records stands after the WinDispatchMsg
    // entry. Without a registered procedure the result is 0.
    return p.registeredProc ? p.registeredProc(qmsg->hwnd, qmsg->msg, qmsg->mp1, qmsg->mp2) : 0;
}

MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinDefWindowProc", Window(hwnd), Message(msg), mp1, mp2));
    // A fixed result other than 0 lets a test see that the caller passed on the default
    // procedure's answer. WinDefDlgProc returns the same value, so the two are told apart by their
    // journal entries.
    return 0x5A5A;
}

MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinSendMsg", Window(hwnd), Message(msg), mp1, mp2));
    // A control whose check was never set reads as 0, because operator[] adds the missing entry.
    if (hwnd > 0x10000 && msg == BM_QUERYCHECK)
        return p.checks[static_cast<USHORT>(hwnd - 0x10000)];
    // Keeps the low 16 bits of mp1, so a later BM_QUERYCHECK for the same id gives them back.
    // Other messages are only journaled; the registered procedure does not see them.
    if (hwnd > 0x10000 && msg == BM_SETCHECK)
        p.checks[static_cast<USHORT>(hwnd - 0x10000)] = SHORT1FROMMP(mp1);
    return 0;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // The entry says just whether a rectangle was given, not what it holds.
    p.Record(CallText("WinInvalidateRect", hwnd, rect ? "rect" : "null", includeChildren));
    return TRUE;
}

BOOL WinTrackRect(HWND hwnd, HPS hps, TRACKINFO* track)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinTrackRect", hwnd, hps));
    // Saved before the tracked rectangle is written over it, so a test can check what the caller
    // passed in. With a FALSE trackResult the caller's structure stays as it was.
    p.lastTrack = *track;
    if (p.trackResult)
        track->rclTrack = p.trackedRect;
    return p.trackResult;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* update)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // The update rectangle is not written to; the caller finds in it what it held before.
    p.Record(CallText("WinBeginPaint", hwnd, hps, update ? "rect" : "null"));
    return p.ps;
}

BOOL WinEndPaint(HPS hps)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinEndPaint", hps));
    return TRUE;
}

HPS WinGetPS(HWND hwnd)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinGetPS", hwnd));
    return p.ps;
}

BOOL WinReleasePS(HPS hps)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinReleasePS", hps));
    return TRUE;
}

LONG WinDrawText(HPS hps, LONG length, const char* text, RECTL* rect, LONG foreground,
                                 LONG background, USHORT flags)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // The length is journaled as given, but the text itself is read up to its terminator, as is
    // the returned length, so it must be null-terminated here.
    p.Record(CallText("WinDrawText", hps, length, text, rect->xLeft, rect->yBottom, rect->xRight, rect->yTop,
                    foreground, background, flags));
    // The two lists grow together: drawnRects[i] is the rectangle of drawnTexts[i].
    p.drawnTexts.emplace_back(text);
    p.drawnRects.push_back(*rect);
    return static_cast<LONG>(std::strlen(text));
}

BOOL GpiQueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // Exactly `length` characters are taken, so the text needs no terminator, but the length must
    // not be negative.
    p.Record(CallText("GpiQueryTextBox", hps, length, std::string(text, static_cast<size_t>(length)), count));
    // The smaller of the two counts keeps the copy within both arrays. Asking for 2 points writes
    // 2; asking for more than TXTBOX_COUNT leaves the rest of the caller's array untouched.
    std::copy(p.textBox, p.textBox + std::min<LONG>(count, TXTBOX_COUNT), points);
    return TRUE;
}

USHORT WinDlgBox(HWND parent, HWND owner, PFNWP, HMODULE module, USHORT id, void* createParams)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // The dialog procedure is not run and no message is sent to it: the call returns 1 at once. A
    // test of the dialog calls its procedure directly.
    p.Record(CallText("WinDlgBox", parent, owner, module, Id(id), createParams ? "params" : "null"));
    return 1;
}

BOOL WinDismissDlg(HWND dialogWindow, USHORT result)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinDismissDlg", dialogWindow, result));
    return TRUE;
}

MRESULT WinDefDlgProc(HWND dialogWindow, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinDefDlgProc", dialogWindow, Message(msg), mp1, mp2));
    return 0x5A5A;
}

HWND WinWindowFromID(HWND, USHORT id)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // This lookup is not journaled, so it does not show up in an expected journal.
    return p.ItemWindow(id);
}

BOOL WinQueryDlgItemShort(HWND dialogWindow, USHORT id, SHORT* result, BOOL isSigned)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // Numbers are kept by control id alone, whichever dialog asks, and an id never set reads as 0.
    // The cast makes the value signed: 65535 stored by WinSetDlgItemShort comes back as -1.
    p.Record(CallText("WinQueryDlgItemShort", dialogWindow, Id(id), isSigned));
    *result = static_cast<SHORT>(p.numbers[id]);
    return TRUE;
}

BOOL WinSetDlgItemShort(HWND dialogWindow, USHORT id, USHORT value, BOOL isSigned)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinSetDlgItemShort", dialogWindow, Id(id), value, isSigned));
    p.numbers[id] = value;
    return TRUE;
}

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // The id decides what `value` points to: a null-terminated string for the font, a ULONG for
    // anything else. A new parameter of another type needs a branch of its own, or the wrong type
    // is read.
    if (id == PP_FONTNAMESIZE)
        p.Record(CallText("WinSetPresParam", Window(hwnd), Named(presParamNames, id), size, static_cast<const char*>(value)));
    else
        p.Record(CallText("WinSetPresParam", Window(hwnd), Named(presParamNames, id), size, *static_cast<const ULONG*>(value)));
    return TRUE;
}

HDC WinOpenWindowDC(HWND hwnd)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("WinOpenWindowDC", hwnd));
    return p.dc;
}

BOOL DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("DevQueryCaps", hdc, Named(capsNames, first), count));
    // Only the first value is filled, whatever the count and the capability asked for.
    values[0] = p.fontResolution;
    return TRUE;
}

// ---- profile ----------------------------------------------------------------------

BOOL PrfQueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // Recorded before the lookup because *size is still the caller's buffer size here; a hit
    // overwrites it below.
    p.Record(CallText("PrfQueryProfileData", ini, app, key, *size));
    const auto entry = p.profileData.find(ProfileKey(app, key));
    // A missing key leaves both the buffer and *size as the caller had them.
    if (entry == p.profileData.end())
        return FALSE;
    const std::vector<BYTE>& stored = entry->second;
    // The copy stops at the buffer's end, but *size then gets the whole stored length. With a
    // 4-byte buffer and 10 stored bytes, 4 are copied and *size becomes 10.
    std::copy_n(stored.begin(), std::min<size_t>(*size, stored.size()), static_cast<BYTE*>(buffer));
    *size = static_cast<ULONG>(entry->second.size());
    return TRUE;
}

BOOL PrfWriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("PrfWriteProfileData", ini, app, key, size));
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // The bytes are copied and replace the old entry whole, so PrfQueryProfileData reads back what
    // was written even after the caller's data is gone. The journal holds only their size, so a
    // test checks the content in profileData.
    p.profileData[ProfileKey(app, key)].assign(bytes, bytes + size);
    return TRUE;
}

BOOL PrfWatchProfile(HINI ini, PFNPROFILECHANGED changed)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("PrfWatchProfile", ini));
    // The callback is kept even when the scripted result reports failure. Nothing here calls it; a
    // test plays the profile's change by calling it.
    p.profileChanged = changed;
    return p.watchProfileResult;
}

SHORT PrfQueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("PrfQueryProfileInt", ini, app, key, defaultValue));
    const auto entry = p.profileInts.find(ProfileKey(app, key));
    // Integers have a map of their own, so a key written through PrfWriteProfileData is not found
    // here and gives the default.
    return entry == p.profileInts.end() ? defaultValue : entry->second;
}

ULONG PrfQueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue,
                                            char* buffer, ULONG size)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("PrfQueryProfileString", ini, app, key, defaultValue, size));
    const auto entry = p.profileStrings.find(ProfileKey(app, key));
    const std::string value = entry == p.profileStrings.end() ? defaultValue : entry->second;
    // One byte is kept for the terminator, so size must be at least 1. The value "hello" with size
    // 4 is cut to "hel", and the result is 4 because it counts the terminator.
    const size_t copied = std::min<size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), copied);
    buffer[copied] = '\0';
    return static_cast<ULONG>(copied + 1);
}

// ---- control program ----------------------------------------------------------------

USHORT DosCreateThread(PFNTHREAD, TID* tid, BYTE*, ULONG stackSize)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("DosCreateThread", stackSize));
    // No thread is started and the thread function is not called; a test runs it itself if it
    // needs to. The thread id is written only on success, so after a scripted error the caller's
    // variable is unchanged.
    if (p.createThreadResult == 0)
        *tid = 7;
    return p.createThreadResult;
}

USHORT DosSetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("DosSetPrty", scope, priorityClass, delta, id));
    return 0;
}

USHORT DosMemAvail(uint64_t* bytes)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record("DosMemAvail");
    // Taken only after Record has returned, since Record takes the same lock and would otherwise
    // wait for its own thread. It guards the script against use by several threads.
    std::lock_guard guard(p.lock);
    // Each call uses up one scripted figure; after the last one memAvailAfterScript is given for
    // as long as the caller asks.
    if (p.memAvail.empty()) {
        *bytes = p.memAvailAfterScript;
    } else {
        *bytes = p.memAvail.front();
        p.memAvail.pop_front();
    }
    return 0;
}

USHORT DosAllocSeg(USHORT size, SEL* selector, USHORT flags)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record(CallText("DosAllocSeg", size, flags));
    std::lock_guard guard(p.lock);
    USHORT result = 0;
    // An empty script means success, so a test lists results only as far as the last failure it
    // wants.
    if (!p.allocResults.empty()) {
        result = p.allocResults.front();
        p.allocResults.pop_front();
    }
    // A selector number is used up only by a success. With the results 0, 8, 0 and the next
    // selector at 5, the callers get 5, nothing and 6.
    if (result == 0)
        *selector = p.nextSelector++;
    return result;
}

USHORT DosFreeSeg(SEL selector)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // No list of live selectors is kept, so any value is accepted. A test finds a segment left
    // allocated by comparing the journal's entries.
    p.Record(CallText("DosFreeSeg", selector));
    return 0;
}

USHORT DosSleep(ULONG milliseconds)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    // Returns without waiting, so a loop that sleeps between rounds runs at full speed. An
    // onRecord callback that blocks on this entry can set the pace or stop it.
    p.Record(CallText("DosSleep", milliseconds));
    return 0;
}

USHORT DosGetVersion(USHORT* versionOut)
{
    RecordingPlatform& p = *RecordingPlatform::current;
    p.Record("DosGetVersion");
    *versionOut = p.version;
    return 0;
}
