// orvane's command line: what each option means, and what is printed for it.
#include "platform/command_line.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// "-name" and "--name" are the same option, as in the X tools.
bool IsOption(const char* argument, const char* name)
{
    if (argument[0] != '-')
        return false;
    // Skips one dash or two, no more: "---help" leaves "-help" and matches nothing. For a lone "-"
    // the second character is the terminator, so the rest is empty.
    const char* rest = argument[1] == '-' ? argument + 2 : argument + 1;
    return std::strcmp(rest, name) == 0;
}

// Builds a fresh CommandLine, so a display read earlier on the line is dropped.
CommandLine Misuse(std::string problem)
{
    CommandLine line;
    line.action = CommandAction::Misuse;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // The first help or version option ends the reading: "--help --bogus" shows the help,
        // while "--bogus --help" is a misuse.
        if (IsOption(argument, "help") || IsOption(argument, "h")) {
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
            // The next argument is taken as it stands, even with a leading dash, and skipped by
            // the loop. Of several displays the last one wins.
            line.display = argv[++i];
        } else if (std::strncmp(argument, "--display=", 10) == 0) {
            // 10 is the length of "--display=". This form needs both dashes; "-display=:1" ends as
            // an unknown option.
            line.display = argument + 10;
        } else {
            return Misuse(std::string("unknown option '") + argument + "'");
        }
    }
    return line;
}

void PrintUsage(std::FILE* to)
{
    std::fputs("Usage: orvane [-display NAME]\n"
               "       orvane --help | --version\n"
               "\n"
               "A clock and free-memory window for X11 with a screen saver.\n"
               "\n"
               "  -display NAME, --display NAME  the X display to use (default: $DISPLAY)\n"
               "  -help, --help                  show this help and exit\n"
               "  -version, --version            show the version and exit\n"
               "\n"
               "Double-click the window for its settings. See orvane(1).\n",
               to);
}

// Returns the exit status when the program should end, 0 after help or version and 2 after misuse,
// or -1 when it should go on.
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
        break;
    }
    // An empty name, as from "--display=", leaves DISPLAY alone; any other overwrites it for this
    // process and whatever it executes.
    if (!line.display.empty())
        setenv("DISPLAY", line.display.c_str(), 1);
    return -1;
}

void RestartOnNamedDisplay(const std::string& displayAtStart, char** argv)
{
    const char* now = std::getenv("DISPLAY");
    if (!now || displayAtStart == now)
        return;
    // The new image inherits the changed DISPLAY and reads the same arguments. execv returns only
    // on failure, and the caller then simply carries on in the old process.
    execv("/proc/self/exe", argv);
}
