#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With SESSION_MANAGER set, orvane joins the X session: it registers, answers
# a SaveYourself by saving its place and settings before it reports the save
# done, and ends in order (exit code 0) when the session manager says Die.
# The session manager is a small one built here from the libSM server side.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb

cat >"$E2E_DIR/session_manager.cpp" <<'CPP'
// Registers one client, asks it to save on SIGUSR1, then to die; logs each
// step on stdout. Ends when the client closes its connection, or after the
// seconds its second argument gives.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static SmsConn client = nullptr;
static bool saveDone = false;
static volatile sig_atomic_t saveAsked = 0;

static void Log(const char* what) { std::printf("%s\n", what); std::fflush(stdout); }
static Bool AnyHost(char*) { return True; }
static void AskToSave(int) { saveAsked = 1; }
static Status Register(SmsConn conn, SmPointer, char*)
{
    client = conn;
    Log("registered");
    return SmsRegisterClientReply(conn, SmsGenerateClientID(conn));
}
static void SaveDone(SmsConn, SmPointer, Bool success) { Log(success ? "save done" : "save failed"); saveDone = true; }
static void Properties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}
static void Closed(SmsConn conn, SmPointer, int count, char** reasons)
{
    Log("closed");
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    std::exit(0);
}
static Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = Register;
    callbacks->save_yourself_done.callback = SaveDone;
    callbacks->set_properties.callback = Properties;
    callbacks->close_connection.callback = Closed;
    *mask = SmsRegisterClientProcMask | SmsSaveYourselfDoneProcMask | SmsSetPropertiesProcMask |
            SmsCloseConnectionProcMask;
    return 1;
}

int main(int, char** argv)
{
    char error[256];
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!SmsInitialize("e2e", "1", NewClient, nullptr, AnyHost, sizeof error, error) ||
        !IceListenForConnections(&count, &listeners, sizeof error, error)) {
        Log(error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], AnyHost);
    FILE* ids = std::fopen(argv[1], "w");
    std::fprintf(ids, "%s\n", IceComposeNetworkIdList(count, listeners));
    std::fclose(ids);
    signal(SIGUSR1, AskToSave);

    std::vector<IceConn> connections;
    for (int rounds = 0; rounds < std::atoi(argv[2]) * 10; ++rounds) {
        std::vector<pollfd> fds;
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn connection : connections)
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        poll(fds.data(), fds.size(), 100);
        for (int i = 0; i < count; ++i) {
            IceAcceptStatus status;
            if (!(fds[i].revents & POLLIN))
                continue;
            if (IceConn connection = IceAcceptConnection(listeners[i], &status)) {
                while (IceConnectionStatus(connection) == IceConnectPending)
                    IceProcessMessages(connection, nullptr, nullptr);
                connections.push_back(connection);
            }
        }
        for (size_t i = 0; i < connections.size(); ++i)
            if (fds[count + i].revents & POLLIN)
                IceProcessMessages(connections[i], nullptr, nullptr);
        if (client && saveAsked) {
            saveAsked = 0;
            Log("asking to save");
            SmsSaveYourself(client, SmSaveLocal, False, SmInteractStyleNone, False);
        }
        if (saveDone) {
            saveDone = false;
            Log("asking to die");
            SmsSaveComplete(client);
            SmsDie(client);
        }
    }
    Log("timed out");
    return 2;
}
CPP
g++ -std=c++17 -o "$E2E_DIR/session_manager" "$E2E_DIR/session_manager.cpp" -lSM -lICE ||
    fail "cannot build the test session manager"

"$E2E_DIR/session_manager" "$E2E_DIR/session_ids" $((4 * E2E_PATIENCE)) >"$E2E_DIR/session.log" 2>&1 &
SESSION_PID=$!
stop_at_exit "$SESSION_PID"
wait_until test -s "$E2E_DIR/session_ids" || fail "the test session manager did not start: $(cat "$E2E_DIR/session.log")"
export SESSION_MANAGER=$(cat "$E2E_DIR/session_ids")

start_orvane --window
moved_from=$(geometry "$FRAME")
pointer_to_client
xte 'mousedown 1' 'usleep 150000' 'mousermove -200 100' 'usleep 150000' 'mouseup 1'
moved=$(wait_for_geometry_change "$FRAME" "$moved_from")
[ "$moved" != "$moved_from" ] || fail "the window did not move"
[ ! -e "$PROFILE" ] || fail "the profile was written before the session asked"
kill -USR1 "$SESSION_PID"

wait_until ended "$ORVANE_PID" || fail "orvane is still running; session: $(cat "$E2E_DIR/session.log")"
wait_for_orvane_end "orvane did not end"
expect "exit code after Die" "$ORVANE_STATUS" 0
expect "session steps" "$(tr '\n' ',' <"$E2E_DIR/session.log")" \
    "registered,asking to save,save done,asking to die,closed,"
read -r x y w h <<<"$moved"
expect "Position saved on SaveYourself" "$(hex_to_longs "$(profile_value Position)")" \
    "$x $((SCREEN_H - y - h)) $((x + w)) $((SCREEN_H - y)) "
expect "Config saved on SaveYourself" "$(profile_value Config)" "hex:010000040000010001000100010001002c01"
