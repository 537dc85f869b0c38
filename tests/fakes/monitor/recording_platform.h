// A recording fake of the program's platform services (window system, profile,
// control program) and of the saver library's exports. Every call is written
// to one journal, in order, as "Name(arguments)"; results come from the public
// script fields. Constructing one installs it; destroying it puts back what was
// installed before.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/cp_services.h"
#include "platform/pm_profile.h"
#include "platform/pm_window.h"

class RecordingPlatform : public WindowSystem, public ProfileService, public ControlProgram {
public:
    // Handles the fake hands out.
    static constexpr HAB anchor = 0x100;
    static constexpr HMQ queue = 0x200;
    static constexpr HWND frame = 0x300;
    static constexpr HWND client = 0x301;
    static constexpr HPS ps = 0x400;
    static constexpr HWND dialog = 0x500;
    static constexpr HDC dc = 0x600;
    static HWND ItemWindow(USHORT id) { return 0x10000 + id; }

    static RecordingPlatform* current;

    RecordingPlatform();
    ~RecordingPlatform() override;

    // ---- journal ----
    void Record(std::string entry);
    std::vector<std::string> Journal() const;
    // Entries that start with prefix, in order.
    std::vector<std::string> Calls(std::string_view prefix) const;
    size_t Count(std::string_view prefix) const { return Calls(prefix).size(); }
    // Position of the first entry that starts with prefix, or -1.
    long IndexOf(std::string_view prefix) const;
    void ClearJournal();

    // ---- script: window system ----
    USHORT startTimerResult = 1;
    std::deque<QMSG> messages; // handed out by WinGetMsg, then WM_QUIT
    LONG screenCx = 1024;
    LONG screenCy = 768;
    LONG FRAME_BORDER = 3;
    POINTL textBox[TXTBOX_COUNT] = {{0, 12}, {0, -4}, {150, 12}, {150, -4}, {150, 0}};
    SWP windowPos = {};
    RECTL clientRect = {0, 0, 150, 38};
    BOOL trackResult = TRUE;
    RECTL trackedRect = {};   // rclTrack handed back when trackResult is TRUE
    TRACKINFO lastTrack = {}; // what WinTrackRect was given
    std::vector<std::string> drawnTexts;
    std::vector<RECTL> drawnRects;
    PFNWP registeredProc = nullptr;

    // ---- script: dialog ----
    std::map<USHORT, USHORT> checks;  // check box states by id
    std::map<USHORT, USHORT> numbers; // entry field values by id
    LONG fontResolution = 96;

    // ---- script: profile (keys "App/Key") ----
    std::map<std::string, std::vector<BYTE>> profileData;
    std::map<std::string, SHORT> profileInts;
    std::map<std::string, std::string> profileStrings;

    // ---- script: control program ----
    USHORT createThreadResult = 0;
    std::deque<uint64_t> memAvail; // successive DosMemAvail answers
    uint64_t memAvailAfterScript = 0;
    std::deque<USHORT> allocResults; // successive DosAllocSeg results; 0 once empty
    USHORT version = 10 << 8;

    // ---- script: saver exports ----
    USHORT installSaverResult = 1;

    // WindowSystem
    HAB Initialize(ULONG options) override;
    BOOL Terminate(HAB hab) override;
    HMQ CreateMsgQueue(HAB hab, SHORT size) override;
    BOOL DestroyMsgQueue(HMQ hmq) override;
    BOOL RegisterClass(HAB hab, const char* className, PFNWP proc, ULONG style, USHORT windowWords) override;
    HWND CreateStdWindow(HWND parent, ULONG style, ULONG* createFlags, const char* clientClass, const char* title,
                         ULONG clientStyle, HMODULE module, USHORT id, HWND* clientOut) override;
    BOOL DestroyWindow(HWND hwnd) override;
    BOOL SetWindowPos(HWND hwnd, HWND behind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs) override;
    BOOL QueryWindowPos(HWND hwnd, SWP* swp) override;
    BOOL QueryWindowRect(HWND hwnd, RECTL* rect) override;
    BOOL CalcFrameRect(HWND frameWindow, RECTL* rect, BOOL frameToClient) override;
    LONG QuerySysValue(HWND desktop, SHORT index) override;
    USHORT StartTimer(HAB hab, HWND hwnd, USHORT id, USHORT milliseconds) override;
    BOOL StopTimer(HAB hab, HWND hwnd, USHORT id) override;
    USHORT MessageBox(HWND parent, HWND owner, const char* text, const char* caption, USHORT id,
                      USHORT style) override;
    BOOL GetMsg(HAB hab, QMSG* qmsg, HWND filter, USHORT first, USHORT last) override;
    MRESULT DispatchMsg(HAB hab, QMSG* qmsg) override;
    MRESULT DefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) override;
    MRESULT SendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) override;
    BOOL InvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren) override;
    BOOL TrackRect(HWND hwnd, HPS hps, TRACKINFO* track) override;
    HPS BeginPaint(HWND hwnd, HPS hps, RECTL* update) override;
    BOOL EndPaint(HPS hps) override;
    HPS GetPS(HWND hwnd) override;
    BOOL ReleasePS(HPS hps) override;
    LONG DrawText(HPS hps, LONG length, const char* text, RECTL* rect, LONG foreground, LONG background,
                  USHORT flags) override;
    BOOL QueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points) override;
    USHORT DlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, USHORT id, void* createParams) override;
    BOOL DismissDlg(HWND dialogWindow, USHORT result) override;
    MRESULT DefDlgProc(HWND dialogWindow, USHORT msg, MPARAM mp1, MPARAM mp2) override;
    HWND WindowFromID(HWND parent, USHORT id) override;
    BOOL QueryDlgItemShort(HWND dialogWindow, USHORT id, SHORT* result, BOOL isSigned) override;
    BOOL SetDlgItemShort(HWND dialogWindow, USHORT id, USHORT value, BOOL isSigned) override;
    BOOL SetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value) override;
    HDC OpenWindowDC(HWND hwnd) override;
    BOOL DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values) override;

    // ProfileService
    BOOL QueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size) override;
    BOOL WriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size) override;
    SHORT QueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue) override;
    ULONG QueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue, char* buffer,
                             ULONG size) override;

    // ControlProgram
    USHORT CreateThread(PFNTHREAD start, TID* tid, BYTE* stackEnd, ULONG stackSize) override;
    USHORT SetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id) override;
    USHORT MemAvail(uint64_t* bytes) override;
    USHORT AllocSeg(USHORT size, SEL* selector, USHORT flags) override;
    USHORT FreeSeg(SEL selector) override;
    USHORT Sleep(ULONG milliseconds) override;
    USHORT GetVersion(USHORT* versionOut) override;

private:
    mutable std::mutex lock;
    std::vector<std::string> journal;
    SEL nextSelector = 1;
    WindowSystem* previousWindowSystem;
    ProfileService* previousProfile;
    ControlProgram* previousControlProgram;
    RecordingPlatform* previousCurrent;
};

// "Name(a,b,c)" from a name and printable arguments.
template <typename... Args> std::string CallText(const char* name, const Args&... args)
{
    std::string text = name;
    text += '(';
    bool first = true;
    ((text += (first ? "" : ","), text += [](const auto& a) {
         if constexpr (std::is_convertible_v<decltype(a), std::string_view>)
             return std::string(a);
         else
             return std::to_string(a);
     }(args), first = false), ...);
    text += ')';
    return text;
}
