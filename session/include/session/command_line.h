// SPDX-License-Identifier: MIT
// orvane's command line, in the X conventions: -display NAME, --help,
// --version; and the remote verbs --blank, --wake, --lock, --inhibit SECONDS,
// --status [--json], which ask the running copy and open no window. It is read before anything opens the display and
// changes nothing the program does once it runs; a display name given here reaches every X connection of the process,
// the saver library's too, through DISPLAY.
#pragma once

#include <cstdio>
#include <string>

#include "session/remote_saver.h"

enum class CommandAction { Run, Help, Version, Misuse, Remote };

struct CommandLine {
    CommandAction action = CommandAction::Run;
    std::string display;  // empty: DISPLAY as the environment has it
    std::string problem;  // what was wrong, for CommandAction::Misuse
    // For CommandAction::Remote: the verb, --inhibit's seconds, --json.
    RemoteVerb verb = RemoteVerb::Status;
    int seconds = 0;
    bool json = false;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

void PrintUsage(std::FILE* to);

// Acts on the command line: prints help, version or misuse and gives the exit
// status (0 or 2), runs a remote verb and gives its status, or sets DISPLAY
// and gives -1 when the program is to run.
int TakeCommandLine(int argc, const char* const* argv, const char* version);

// The saver library maps its per-display state when the process loads it,
// before main runs, under the DISPLAY of that moment. When the command line
// named another display, the program starts again in its own place (the same
// arguments, DISPLAY now set), so that everything in the process works on the
// named display. Returns when there is nothing to do or the new start failed.
void RestartOnNamedDisplay(const std::string& displayAtStart, char** argv);
