// SPDX-License-Identifier: MIT
// orvane's command line: what each option means, and what is printed for it.
#include "session/command_line.h"

#include "session/stand_down_notice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// "-name" and "--name" are the same option, as in the X tools.
bool IsOption(const char* argument, const char* name)
{
    // An empty argument holds only its terminator, so it fails here before argument[1] is read and
    // ends as an unknown option.
    if (argument[0] != '-')
        return false;
    // Drops one dash or two: "-help" and "--help" both leave "help", while "---help" leaves
    // "-help" and matches nothing.
    const char* rest = argument[1] == '-' ? argument + 2 : argument + 1;
    return std::strcmp(rest, name) == 0;
}

// Starts from a fresh CommandLine, so a verb or display read before the mistake is dropped and
// cannot be acted on.
CommandLine Misuse(std::string problem)
{
    CommandLine line;
    line.action = CommandAction::Misuse;
    line.problem = std::move(problem);
    return line;
}

// A whole number of seconds from 1 to a day.
bool Seconds(const char* text, int* seconds)
{
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so an older error
    // would make a good number look bad.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // end == text catches text without digits, and *end catches a tail: "10s" stops at the 's' and
    // is refused. The range check comes before the cast, so the value fits an int.
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > 86400)
        return false;
    *seconds = static_cast<int>(value);
    return true;
}

struct VerbName {
    const char* name;
    RemoteVerb verb;
};
// Names stand without their dashes. Verb returns pointers into this table, which stay valid
// because it lasts as long as the program. A new verb also needs its case in RunRemoteVerb.
const VerbName verbs[] = {
    {"blank", RemoteVerb::Blank},     {"wake", RemoteVerb::Wake},     {"lock", RemoteVerb::Lock},
    {"inhibit", RemoteVerb::Inhibit}, {"status", RemoteVerb::Status},
};

// Unlike IsOption, this wants exactly two dashes: "-lock" gives nullptr and falls through to the
// unknown option.
const VerbName* Verb(const char* argument)
{
    for (const VerbName& verb : verbs)
        if (argument[0] == '-' && argument[1] == '-' && std::strcmp(argument + 2, verb.name) == 0)
            return &verb;
    return nullptr;
}

// The verb's own checks once every argument is read.
CommandLine Finished(CommandLine line, bool json)
{
    // Checked after the loop because order is free: "--json --status" and "--status --json" both
    // pass, "--json --lock" does not.
    if (json && (line.action != CommandAction::Remote || line.verb != RemoteVerb::Status))
        return Misuse("'--json' goes with '--status'");
    line.json = json;
    return line;
}

}  // namespace

// Reads from left to right, and the first mistake, help or version ends the reading: "--help
// --bogus" prints the help, "--bogus --help" is misuse.
CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (const VerbName* verb = Verb(argument)) {
            // The action itself records that a verb was seen, so the same verb given twice is
            // refused too.
            if (line.action == CommandAction::Remote)
                return Misuse("only one of --blank, --wake, --lock, --inhibit and --status at a time");
            line.action = CommandAction::Remote;
            line.verb = verb->verb;
            // The bounds test must come first: ++i then steps onto the number only if there is
            // one, and the loop goes on after it. For "--inhibit 60", i ends on "60" and
            // line.seconds is 60.
            if (verb->verb == RemoteVerb::Inhibit && (i + 1 >= argc || !Seconds(argv[++i], &line.seconds)))
                return Misuse("'--inhibit' needs a number of seconds from 1 to 86400");
            continue;
        }
        if (std::strcmp(argument, "--json") == 0) {
            json = true;
            continue;
        }
        if (IsOption(argument, "help") || IsOption(argument, "h")) {
            // Replaces a verb read earlier: "--lock --help" prints the help and locks nothing.
            line.action = CommandAction::Help;
            return line;
        }
        if (IsOption(argument, "version")) {
            line.action = CommandAction::Version;
            return line;
        }
        if (IsOption(argument, "display")) {
            if (i + 1 >= argc)
                return Misuse(std::string("option '") + argument + "' needs a display name");
            // Whatever follows is taken as the name, even a word with dashes; a later display
            // option replaces an earlier one.
            line.display = argv[++i];
        } else if (std::strncmp(argument, "--display=", 10) == 0) {
            // "--display=" is 10 characters long. With nothing after it the name is empty, which
            // TakeCommandLine treats as not given.
            line.display = argument + 10;
        } else {
            return Misuse(std::string("unknown option '") + argument + "'");
        }
    }
    return Finished(line, json);
}

void PrintUsage(std::FILE* to)
{
    std::fputs("Usage: orvane [-display NAME]\n"
               "       orvane --blank | --wake | --lock | --inhibit SECONDS | --status [--json]\n"
               "       orvane --help | --version\n"
               "\n"
               "A clock and free-memory window for X11 with a screen saver.\n"
               "\n"
               "  -display NAME, --display NAME  the X display to use (default: $DISPLAY)\n"
               "  -help, --help                  show this help and exit\n"
               "  -version, --version            show the version and exit\n"
               "  --blank, --wake                blank the screen now, or light it\n"
               "  --lock                         blank and lock now with the session's locker, or say why not\n"
               "  --inhibit SECONDS              keep the screen lit that long (or until Ctrl+C)\n"
               "  --status [--json]              lit or blanked, seconds until the blank, every hold, the lock\n"
               "\n"
               "In a Wayland session the clock runs through XWayland and the saver sees input through\n"
               "the compositor's idle protocol; where it has none (GNOME), the saver stands down.\n"
               "Double-click the window for its settings. See orvane(1).\n",
               to);
}

// Returns an exit status when the command line was dealt with here, or -1, which none of those
// uses, when the program is to run.
int TakeCommandLine(int argc, const char* const* argv, const char* version)
{
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
    case CommandAction::Help:
        PrintUsage(stdout);
        return 0;
    case CommandAction::Version:
        std::printf("orvane %s\n", version);
        return 0;
    case CommandAction::Misuse:
        std::fprintf(stderr, "orvane: %s\n", line.problem.c_str());
        PrintUsage(stderr);
        return 2;
    case CommandAction::Run:
    case CommandAction::Remote:
        break;
    }
    // Must come before DISPLAY is read below. The environment also carries the name to Xlib, which
    // reads it when a display is opened without one.
    if (!line.display.empty())
        setenv("DISPLAY", line.display.c_str(), 1);
    if (line.action == CommandAction::Remote) {
        // An unset DISPLAY becomes an empty name, for which RunRemoteVerb skips its display check.
        const char* display = std::getenv("DISPLAY");
        const int status = RunRemoteVerb(line.verb, line.seconds, line.json, display ? display : "",
                                         BusRemoteSaver(), stdout, stderr);
        if (status != 0 && line.verb == RemoteVerb::Status)
            SayIfSaverStandsDown(stderr);
        return status;
    }
    return -1;
}

// Runs the program again, with the same arguments, if DISPLAY has changed since displayAtStart was
// taken. The new run inherits the changed DISPLAY.
void RestartOnNamedDisplay(const std::string& displayAtStart, char** argv)
{
    const char* now = std::getenv("DISPLAY");
    if (!now || displayAtStart == now)
        return;
    // Names the running binary itself, whatever argv[0] or PATH say. execv returns only if it
    // fails, and then this process simply goes on.
    execv("/proc/self/exe", argv);
}
