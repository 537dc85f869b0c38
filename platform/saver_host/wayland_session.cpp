// SPDX-License-Identifier: MIT
// Whether the session is Wayland's, and the hook's input there; see
// wayland_session.h.
#include "wayland_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

bool said = false;
saverhost::InputSource* inputSource = nullptr;
bool sourceStarted = false; // by the thread that sets the hook

// Read by the status on the loop's thread.
std::mutex descriptionLock;
// Held by reference to a heap string that is never deleted, so no static destructor can free it
// under a late reader.
std::string& description = *new std::string; // outlives exit, read on the loop

void Describe(std::string text)
{
    std::lock_guard<std::mutex> guard(descriptionLock);
    description = std::move(text);
}

void SayStandingDown(const char* sign, const std::string& why)
{
    // Runs before the check of said, so a repeated refusal still refreshes the status while stderr
    // stays quiet.
    Describe("stood down: " + why);
    if (said)
        return;
    said = true;
    std::fprintf(stderr,
                 "tessmir: a Wayland session (%s): %s; the saver would see only the input of X programs, so it "
                 "stands down and the desktop's own screen blanking stays in charge\n",
                 sign, why.c_str());
}

} // namespace

const char* WaylandSign()
{
    // An empty WAYLAND_DISPLAY counts as unset, and the session type then decides.
    if (const char* display = std::getenv("WAYLAND_DISPLAY"); display && *display)
        return "WAYLAND_DISPLAY is set";
    if (const char* type = std::getenv("XDG_SESSION_TYPE"); type && std::strcmp(type, "wayland") == 0)
        return "XDG_SESSION_TYPE is wayland";
    return nullptr;
}

bool StartWaylandInput(PFNHOOK hook, const char* sign)
{
    // Stays the reason when inputSource is null; otherwise Start receives its address and can
    // replace it.
    std::string why = "no Wayland input source is attached";
    if (inputSource && inputSource->Start(hook, &why)) {
        sourceStarted = true;
        Describe(inputSource->Name());
        return true;
    }
    SayStandingDown(sign, why);
    return false;
}

bool StopWaylandInput()
{
    // Set only after a successful Start, so a second stop returns false without touching
    // inputSource.
    if (!sourceStarted)
        return false;
    inputSource->Stop();
    sourceStarted = false;
    return true;
}

void InputFromX() { Describe("x11"); }

namespace saverhost {

// Only the pointer is kept: the source must stay alive and attached until StopWaylandInput, which
// calls whichever one is attached then.
void AttachInputSource(InputSource* source) { inputSource = source; }

std::string InputDescription()
{
    std::lock_guard<std::mutex> guard(descriptionLock);
    return description;
}

} // namespace saverhost
