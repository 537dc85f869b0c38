// SPDX-License-Identifier: MIT
// The session manager link; see session_manager.h. The program asks to be
// left out of session restarts (SmRestartNever): it is started the way the
// user set up, and its own profile brings the window back to its place.
#include "session_manager.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <FL/Fl.H>

#include "frame_window.h"
#include "message_pump.h"

namespace {

// Links the program to the session manager through libSM, with FLTK's loop watching the
// connection's descriptor. ConnectSessionManager opens the link, describes the client and
// registers the descriptor; after that MessagesArrived lets ICE process the input, which calls
// SaveYourself, Die or Ignore. They share this one connection pointer, which connecting and
// disconnecting test first.
SmcConn connection = nullptr;

void SaveYourself(SmcConn conn, SmPointer, int, Bool, int, Bool)
{
    if (const HWND client = MainClientWindow())
        SendToWindow(client, WM_SAVEAPPLICATION, 0, 0);
    // Reported even when there is no main window, because the session manager waits for an answer
    // from its clients.
    SmcSaveYourselfDone(conn, True);
}

void Die(SmcConn, SmPointer)
{
    // Posted rather than sent, so the close is handled from the message loop and not inside ICE's
    // message processing.
    if (const HWND client = MainClientWindow())
        PostWindowMessage(client, WM_CLOSE, 0, 0);
    else
        PostWindowMessage(0, WM_QUIT, 0, 0);
}

void Ignore(SmcConn, SmPointer) {}

std::string ProgramPath()
{
    char path[4096];
    // readlink adds no terminating NUL, so the string is built from the returned length; on
    // failure (-1) the invocation name is used.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string(program_invocation_name);
}

// Stores pointers only, so the name, type and values must outlive the SmcSetProperties call.
void SetProperty(SmProp* property, const char* name, const char* type, SmPropValue* values, int count)
{
    property->name = const_cast<char*>(name);
    property->type = const_cast<char*>(type);
    property->num_vals = count;
    property->vals = values;
}

// The properties every session manager expects of a client.
void DescribeClient()
{
    const std::string program = ProgramPath();
    const passwd* user = getpwuid(getuid());
    // A user id without a passwd entry is given as its number, for example "1000".
    const std::string userName = user ? user->pw_name : std::to_string(getuid());
    char restartNever = SmRestartNever;
    SmPropValue programValue{static_cast<int>(program.size()), const_cast<char*>(program.data())};
    SmPropValue userValue{static_cast<int>(userName.size()), const_cast<char*>(userName.data())};
    SmPropValue hintValue{1, &restartNever};
    SmProp properties[5];
    SetProperty(&properties[0], SmProgram, SmARRAY8, &programValue, 1);
    // The command lists have one element, the program path without arguments.
    SetProperty(&properties[1], SmRestartCommand, SmLISTofARRAY8, &programValue, 1);
    SetProperty(&properties[2], SmCloneCommand, SmLISTofARRAY8, &programValue, 1);
    SetProperty(&properties[3], SmUserID, SmARRAY8, &userValue, 1);
    SetProperty(&properties[4], SmRestartStyleHint, SmCARD8, &hintValue, 1);
    SmProp* list[5] = {&properties[0], &properties[1], &properties[2], &properties[3], &properties[4]};
    SmcSetProperties(connection, 5, list);
}

void MessagesArrived(int fd, void*)
{
    if (IceProcessMessages(SmcGetIceConnection(connection), nullptr, nullptr) != IceProcessMessagesIOError)
        return;
    // Unregistered before closing, so FLTK does not go on polling a closed descriptor.
    Fl::remove_fd(fd);
    SmcCloseConnection(connection, 0, nullptr);
    connection = nullptr;
}

}

void ConnectSessionManager()
{
    if (connection || !std::getenv("SESSION_MANAGER"))
        return;
    SmcCallbacks callbacks{};
    callbacks.save_yourself.callback = SaveYourself;
    callbacks.die.callback = Die;
    callbacks.save_complete.callback = Ignore;
    callbacks.shutdown_cancelled.callback = Ignore;
    char* clientId = nullptr;
    char error[256] = "";
    connection = SmcOpenConnection(nullptr, nullptr, SmProtoMajor, SmProtoMinor,
                                   SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                                       SmcShutdownCancelledProcMask,
                                   &callbacks, nullptr, &clientId, sizeof error, error);
    if (!connection)
        return;
    // libSM allocates the client id and leaves freeing it to the caller. It is not kept: each
    // connection passes a null previous id and so registers as a new client.
    std::free(clientId);
    DescribeClient();
    Fl::add_fd(IceConnectionNumber(SmcGetIceConnection(connection)), FL_READ, MessagesArrived);
}

void DisconnectSessionManager()
{
    if (!connection)
        return;
    // The descriptor number is read from the connection, so this has to come before the close.
    Fl::remove_fd(IceConnectionNumber(SmcGetIceConnection(connection)));
    SmcCloseConnection(connection, 0, nullptr);
    connection = nullptr;
}
