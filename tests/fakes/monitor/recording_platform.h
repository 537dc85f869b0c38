// SPDX-License-Identifier: MIT
// A recording fake of the program's platform calls (window system, profile,
// control program) and of the saver library's exports, linked into the
// program's unit tests in place of the real ones. Every call is written to the
// journal of the current RecordingPlatform, in order, as "Name(arguments)";
// results come from its public script fields. Constructing one makes it the
// current one; destroying it puts back the one before.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/cp_services.h"
#include "platform/pm_profile.h"
#include "platform/pm_profile_watch.h"
#include "platform/pm_window.h"

class RecordingPlatform {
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
    ~RecordingPlatform();
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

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
    BOOL watchProfileResult = TRUE;
    // What PrfWatchProfile was given: a test runs it as the watch would once
    // a new profile has settled.
    PFNPROFILECHANGED profileChanged = nullptr;

    // ---- script: control program ----
    USHORT createThreadResult = 0;
    std::deque<uint64_t> memAvail; // successive DosMemAvail answers
    uint64_t memAvailAfterScript = 0;
    std::deque<USHORT> allocResults; // successive DosAllocSeg results; 0 once empty
    USHORT version = 10 << 8;

    // Called with every entry once it is journaled, for a test that acts at a
    // call (it may throw to leave the code under test).
    std::function<void(const std::string& entry)> onRecord;

    // ---- script: saver exports ----
    USHORT installSaverResult = 1;

    // ---- the fake's own state, shared by the calls ----
    mutable std::mutex lock;
    SEL nextSelector = 1;

private:
    std::vector<std::string> journal;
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
