// The recording fake: every call journaled, every result scripted.
#include "recording_platform.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "orvane.h"

RecordingPlatform* RecordingPlatform::current = nullptr;

namespace {
std::string ProfileKey(const char* app, const char* key)
{
    return std::string(app) + "/" + key;
}

// The journal names messages, controls and the timer as the code does, so an
// expected journal reads as the code it checks; anything else stays a number.
#define NAMED(constant) {constant, #constant}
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
    return hwnd > 0x10000 && hwnd <= 0x1FFFF ? Id(static_cast<USHORT>(hwnd - 0x10000)) : std::to_string(hwnd);
}
}

RecordingPlatform::RecordingPlatform()
    : previousWindowSystem(SetWindowSystem(this)),
      previousProfile(SetProfileService(this)),
      previousControlProgram(SetControlProgram(this)),
      previousCurrent(current)
{
    current = this;
}

RecordingPlatform::~RecordingPlatform()
{
    SetWindowSystem(previousWindowSystem);
    SetProfileService(previousProfile);
    SetControlProgram(previousControlProgram);
    current = previousCurrent;
}

void RecordingPlatform::Record(std::string entry)
{
    std::lock_guard guard(lock);
    journal.push_back(std::move(entry));
}

std::vector<std::string> RecordingPlatform::Journal() const
{
    std::lock_guard guard(lock);
    return journal;
}

std::vector<std::string> RecordingPlatform::Calls(std::string_view prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& entry : Journal())
        if (entry.starts_with(prefix))
            matching.push_back(entry);
    return matching;
}

long RecordingPlatform::IndexOf(std::string_view prefix) const
{
    const std::vector<std::string> all = Journal();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].starts_with(prefix))
            return static_cast<long>(i);
    return -1;
}

void RecordingPlatform::ClearJournal()
{
    std::lock_guard guard(lock);
    journal.clear();
}

// ---- window system ----------------------------------------------------------------

HAB RecordingPlatform::Initialize(ULONG options)
{
    Record(CallText("WinInitialize", options));
    return anchor;
}

BOOL RecordingPlatform::Terminate(HAB hab)
{
    Record(CallText("WinTerminate", hab));
    return TRUE;
}

HMQ RecordingPlatform::CreateMsgQueue(HAB hab, SHORT size)
{
    Record(CallText("WinCreateMsgQueue", hab, size));
    return queue;
}

BOOL RecordingPlatform::DestroyMsgQueue(HMQ hmq)
{
    Record(CallText("WinDestroyMsgQueue", hmq));
    return TRUE;
}

BOOL RecordingPlatform::RegisterClass(HAB hab, const char* className, PFNWP proc, ULONG style, USHORT windowWords)
{
    Record(CallText("WinRegisterClass", hab, className, style, windowWords));
    registeredProc = proc;
    return TRUE;
}

HWND RecordingPlatform::CreateStdWindow(HWND parent, ULONG style, ULONG* createFlags, const char* clientClass,
                                        const char* title, ULONG clientStyle, HMODULE module, USHORT id,
                                        HWND* clientOut)
{
    Record(CallText("WinCreateStdWindow", parent, style, *createFlags, clientClass, title ? title : "null",
                    clientStyle, module, id));
    *clientOut = client;
    return frame;
}

BOOL RecordingPlatform::DestroyWindow(HWND hwnd)
{
    Record(CallText("WinDestroyWindow", hwnd));
    return TRUE;
}

BOOL RecordingPlatform::SetWindowPos(HWND hwnd, HWND behind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs)
{
    Record(CallText("WinSetWindowPos", hwnd, behind, x, y, cx, cy, fs));
    return TRUE;
}

BOOL RecordingPlatform::QueryWindowPos(HWND hwnd, SWP* swp)
{
    Record(CallText("WinQueryWindowPos", hwnd));
    *swp = windowPos;
    return TRUE;
}

BOOL RecordingPlatform::QueryWindowRect(HWND hwnd, RECTL* rect)
{
    Record(CallText("WinQueryWindowRect", hwnd));
    *rect = clientRect;
    return TRUE;
}

BOOL RecordingPlatform::CalcFrameRect(HWND frameWindow, RECTL* rect, BOOL frameToClient)
{
    Record(CallText("WinCalcFrameRect", frameWindow, frameToClient));
    const LONG inset = frameToClient ? FRAME_BORDER : -FRAME_BORDER;
    *rect = {rect->xLeft + inset, rect->yBottom + inset, rect->xRight - inset, rect->yTop - inset};
    return TRUE;
}

LONG RecordingPlatform::QuerySysValue(HWND desktop, SHORT index)
{
    Record(CallText("WinQuerySysValue", desktop, index));
    return index == SV_CXSCREEN ? screenCx : index == SV_CYSCREEN ? screenCy : 0;
}

USHORT RecordingPlatform::StartTimer(HAB hab, HWND hwnd, USHORT id, USHORT milliseconds)
{
    Record(CallText("WinStartTimer", hab, hwnd, Id(id), milliseconds));
    return startTimerResult;
}

BOOL RecordingPlatform::StopTimer(HAB hab, HWND hwnd, USHORT id)
{
    Record(CallText("WinStopTimer", hab, hwnd, Id(id)));
    return TRUE;
}

USHORT RecordingPlatform::MessageBox(HWND parent, HWND owner, const char* text, const char* caption, USHORT id,
                                     USHORT style)
{
    Record(CallText("WinMessageBox", parent, owner, text, caption, id, style));
    return 1;
}

BOOL RecordingPlatform::GetMsg(HAB hab, QMSG* qmsg, HWND filter, USHORT first, USHORT last)
{
    Record(CallText("WinGetMsg", hab, filter, first, last));
    if (messages.empty()) {
        *qmsg = {};
        qmsg->msg = WM_QUIT;
        return FALSE;
    }
    *qmsg = messages.front();
    messages.pop_front();
    return TRUE;
}

MRESULT RecordingPlatform::DispatchMsg(HAB hab, QMSG* qmsg)
{
    Record(CallText("WinDispatchMsg", hab, Window(qmsg->hwnd), Message(qmsg->msg)));
    return registeredProc ? registeredProc(qmsg->hwnd, qmsg->msg, qmsg->mp1, qmsg->mp2) : 0;
}

MRESULT RecordingPlatform::DefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Record(CallText("WinDefWindowProc", Window(hwnd), Message(msg), mp1, mp2));
    return 0x5A5A;
}

MRESULT RecordingPlatform::SendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Record(CallText("WinSendMsg", Window(hwnd), Message(msg), mp1, mp2));
    if (hwnd > 0x10000 && msg == BM_QUERYCHECK)
        return checks[static_cast<USHORT>(hwnd - 0x10000)];
    if (hwnd > 0x10000 && msg == BM_SETCHECK)
        checks[static_cast<USHORT>(hwnd - 0x10000)] = SHORT1FROMMP(mp1);
    return 0;
}

BOOL RecordingPlatform::InvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren)
{
    Record(CallText("WinInvalidateRect", hwnd, rect ? "rect" : "null", includeChildren));
    return TRUE;
}

BOOL RecordingPlatform::TrackRect(HWND hwnd, HPS hps, TRACKINFO* track)
{
    Record(CallText("WinTrackRect", hwnd, hps));
    lastTrack = *track;
    if (trackResult)
        track->rclTrack = trackedRect;
    return trackResult;
}

HPS RecordingPlatform::BeginPaint(HWND hwnd, HPS hps, RECTL* update)
{
    Record(CallText("WinBeginPaint", hwnd, hps, update ? "rect" : "null"));
    return ps;
}

BOOL RecordingPlatform::EndPaint(HPS hps)
{
    Record(CallText("WinEndPaint", hps));
    return TRUE;
}

HPS RecordingPlatform::GetPS(HWND hwnd)
{
    Record(CallText("WinGetPS", hwnd));
    return ps;
}

BOOL RecordingPlatform::ReleasePS(HPS hps)
{
    Record(CallText("WinReleasePS", hps));
    return TRUE;
}

LONG RecordingPlatform::DrawText(HPS hps, LONG length, const char* text, RECTL* rect, LONG foreground,
                                 LONG background, USHORT flags)
{
    Record(CallText("WinDrawText", hps, length, text, rect->xLeft, rect->yBottom, rect->xRight, rect->yTop,
                    foreground, background, flags));
    drawnTexts.emplace_back(text);
    drawnRects.push_back(*rect);
    return static_cast<LONG>(std::strlen(text));
}

BOOL RecordingPlatform::QueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points)
{
    Record(CallText("GpiQueryTextBox", hps, length, std::string(text, static_cast<size_t>(length)), count));
    std::copy(textBox, textBox + std::min<LONG>(count, TXTBOX_COUNT), points);
    return TRUE;
}

USHORT RecordingPlatform::DlgBox(HWND parent, HWND owner, PFNWP, HMODULE module, USHORT id, void* createParams)
{
    Record(CallText("WinDlgBox", parent, owner, module, Id(id), createParams ? "params" : "null"));
    return 1;
}

BOOL RecordingPlatform::DismissDlg(HWND dialogWindow, USHORT result)
{
    Record(CallText("WinDismissDlg", dialogWindow, result));
    return TRUE;
}

MRESULT RecordingPlatform::DefDlgProc(HWND dialogWindow, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    Record(CallText("WinDefDlgProc", dialogWindow, Message(msg), mp1, mp2));
    return 0x5A5A;
}

HWND RecordingPlatform::WindowFromID(HWND, USHORT id)
{
    return ItemWindow(id);
}

BOOL RecordingPlatform::QueryDlgItemShort(HWND dialogWindow, USHORT id, SHORT* result, BOOL isSigned)
{
    Record(CallText("WinQueryDlgItemShort", dialogWindow, Id(id), isSigned));
    *result = static_cast<SHORT>(numbers[id]);
    return TRUE;
}

BOOL RecordingPlatform::SetDlgItemShort(HWND dialogWindow, USHORT id, USHORT value, BOOL isSigned)
{
    Record(CallText("WinSetDlgItemShort", dialogWindow, Id(id), value, isSigned));
    numbers[id] = value;
    return TRUE;
}

BOOL RecordingPlatform::SetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value)
{
    if (id == PP_FONTNAMESIZE)
        Record(CallText("WinSetPresParam", Window(hwnd), Named(presParamNames, id), size, static_cast<const char*>(value)));
    else
        Record(CallText("WinSetPresParam", Window(hwnd), Named(presParamNames, id), size, *static_cast<const ULONG*>(value)));
    return TRUE;
}

HDC RecordingPlatform::OpenWindowDC(HWND hwnd)
{
    Record(CallText("WinOpenWindowDC", hwnd));
    return dc;
}

BOOL RecordingPlatform::DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values)
{
    Record(CallText("DevQueryCaps", hdc, Named(capsNames, first), count));
    values[0] = fontResolution;
    return TRUE;
}

// ---- profile ----------------------------------------------------------------------

BOOL RecordingPlatform::QueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size)
{
    Record(CallText("PrfQueryProfileData", ini, app, key, *size));
    const auto entry = profileData.find(ProfileKey(app, key));
    if (entry == profileData.end())
        return FALSE;
    const std::vector<BYTE>& stored = entry->second;
    std::copy_n(stored.begin(), std::min<size_t>(*size, stored.size()), static_cast<BYTE*>(buffer));
    *size = static_cast<ULONG>(entry->second.size());
    return TRUE;
}

BOOL RecordingPlatform::WriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size)
{
    Record(CallText("PrfWriteProfileData", ini, app, key, size));
    const BYTE* bytes = static_cast<const BYTE*>(data);
    profileData[ProfileKey(app, key)].assign(bytes, bytes + size);
    return TRUE;
}

SHORT RecordingPlatform::QueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue)
{
    Record(CallText("PrfQueryProfileInt", ini, app, key, defaultValue));
    const auto entry = profileInts.find(ProfileKey(app, key));
    return entry == profileInts.end() ? defaultValue : entry->second;
}

ULONG RecordingPlatform::QueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue,
                                            char* buffer, ULONG size)
{
    Record(CallText("PrfQueryProfileString", ini, app, key, defaultValue, size));
    const auto entry = profileStrings.find(ProfileKey(app, key));
    const std::string value = entry == profileStrings.end() ? defaultValue : entry->second;
    const size_t copied = std::min<size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), copied);
    buffer[copied] = '\0';
    return static_cast<ULONG>(copied + 1);
}

// ---- control program ----------------------------------------------------------------

USHORT RecordingPlatform::CreateThread(PFNTHREAD, TID* tid, BYTE*, ULONG stackSize)
{
    Record(CallText("DosCreateThread", stackSize));
    if (createThreadResult == 0)
        *tid = 7;
    return createThreadResult;
}

USHORT RecordingPlatform::SetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id)
{
    Record(CallText("DosSetPrty", scope, priorityClass, delta, id));
    return 0;
}

USHORT RecordingPlatform::MemAvail(uint64_t* bytes)
{
    Record("DosMemAvail");
    std::lock_guard guard(lock);
    if (memAvail.empty()) {
        *bytes = memAvailAfterScript;
    } else {
        *bytes = memAvail.front();
        memAvail.pop_front();
    }
    return 0;
}

USHORT RecordingPlatform::AllocSeg(USHORT size, SEL* selector, USHORT flags)
{
    Record(CallText("DosAllocSeg", size, flags));
    std::lock_guard guard(lock);
    USHORT result = 0;
    if (!allocResults.empty()) {
        result = allocResults.front();
        allocResults.pop_front();
    }
    if (result == 0)
        *selector = nextSelector++;
    return result;
}

USHORT RecordingPlatform::FreeSeg(SEL selector)
{
    Record(CallText("DosFreeSeg", selector));
    return 0;
}

USHORT RecordingPlatform::Sleep(ULONG milliseconds)
{
    Record(CallText("DosSleep", milliseconds));
    return 0;
}

USHORT RecordingPlatform::GetVersion(USHORT* versionOut)
{
    Record("DosGetVersion");
    *versionOut = version;
    return 0;
}
