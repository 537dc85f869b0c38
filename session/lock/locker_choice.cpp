// SPDX-License-Identifier: MIT
// Which locker a lock runs; see session/locker_choice.h.
#include "session/locker_choice.h"

#include <sstream>
#include <vector>

namespace {

// What each session tries, in order, when its setting is empty.
const std::vector<std::string> X_LOCKERS = {"xsecurelock", "i3lock -n", "slock"};
const std::vector<std::string> WAYLAND_LOCKERS = {"swaylock"};

// Lockers that connect only to the X server: in a Wayland session they
// lock XWayland's clients alone.
const std::vector<std::string> X_ONLY = {"i3lock",  "xsecurelock", "slock",        "xlock",
                                         "xtrlock", "xlockmore",   "light-locker", "xscreensaver-command",
                                         "sxlock",  "alock",       "i3lock-fancy"};
// Lockers that lock through the compositor.
const std::vector<std::string> WAYLAND_ONLY = {"swaylock", "waylock", "gtklock", "hyprlock"};

// Matches whole names, so a command must pass through LockerProgram() first: "i3lock" is found,
// "/usr/bin/i3lock -n" is not.
bool Among(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& known : names)
        if (known == name)
            return true;
    return false;
}

// The list's order is the preference, and the whole command comes back with its options: with
// i3lock and slock installed but not xsecurelock, X gets "i3lock -n". Empty means none was found.
std::string FirstInstalled(const std::vector<std::string>& commands,
                           const std::function<bool(const std::string&)>& installed)
{
    for (const std::string& command : commands)
        if (installed(command))
            return command;
    return "";
}

// True for "LANG=C"; false for "=x", which has no name, and for an option such as
// "--color=000000".
bool Assignment(const std::string& word)
{
    const size_t equals = word.find('=');
    return equals != std::string::npos && equals > 0 && word[0] != '-';
}

std::string WrongForWayland(const std::string& program)
{
    return program + " cannot lock a Wayland session; set [System] WaylandLockCommand or install swaylock";
}

LockerChoice ChooseForX(const std::string& lockCommand, const std::function<bool(const std::string&)>& installed)
{
    // Taken without asking whether it is installed: a mistyped setting is reported when the lock
    // starts, not silently replaced by another locker.
    if (!lockCommand.empty())
        return {lockCommand, "", ""};
    LockerChoice choice{FirstInstalled(X_LOCKERS, installed), "", ""};
    if (choice.command.empty())
        choice.refusal = "no screen locker is installed; install xsecurelock, i3lock or slock, or set [System] "
                         "LockCommand";
    return choice;
}

LockerChoice ChooseForWayland(const std::string& lockCommand, const std::string& waylandLockCommand,
                              const std::function<bool(const std::string&)>& installed)
{
    LockerChoice choice;
    // The X session's setting serves here only when it names a Wayland locker.
    for (const std::string* setting : {&waylandLockCommand, &lockCommand}) {
        if (setting->empty())
            continue;
        const std::string program = LockerProgram(*setting);
        // An unknown program passes in WaylandLockCommand but not in LockCommand, which was
        // probably written for X: "mylock" is run from the first and refused from the second.
        const bool fits = setting == &waylandLockCommand ? !Among(X_ONLY, program) : Among(WAYLAND_ONLY, program);
        if (fits)
            return {*setting, "", ""};
        choice.wrong = WrongForWayland(program);
        // Only the first setting that is not empty is judged. With WaylandLockCommand "i3lock" and
        // LockCommand "swaylock -f", the second is not looked at, and the search below may still
        // find plain "swaylock".
        break;
    }
    choice.command = FirstInstalled(WAYLAND_LOCKERS, installed);
    // `wrong` stays set even when a fallback is found, so the caller can report the unfit setting
    // while locking with another program.
    if (choice.command.empty())
        choice.refusal = !choice.wrong.empty() ? choice.wrong
                                               : "no Wayland screen locker is installed; install swaylock or set "
                                                 "[System] WaylandLockCommand";
    return choice;
}

} // namespace

LockerChoice ChooseLocker(bool wayland, const std::string& lockCommand, const std::string& waylandLockCommand,
                          const std::function<bool(const std::string&)>& installed)
{
    LockerChoice choice = wayland ? ChooseForWayland(lockCommand, waylandLockCommand, installed)
                                  : ChooseForX(lockCommand, installed);
    // Either setting counts, whichever session runs and even if a fallback was chosen. ScreenLock
    // locks on a dark screen or before sleep only when this is true; a locker merely found
    // installed serves explicit requests.
    choice.named = !lockCommand.empty() || !waylandLockCommand.empty();
    return choice;
}

std::string LockerProgram(const std::string& command)
{
    // Skips what may stand before the program. In "exec env -u LANG FOO=1 /usr/bin/swaylock -f",
    // exec is passed over, env turns on inEnv, -u takes LANG with it, FOO=1 is an assignment, and
    // the loop stops at the path, giving "swaylock".
    std::istringstream words(command);
    std::string word;
    bool inEnv = false;
    while (words >> word) {
        if (word == "exec" || Assignment(word)) {
            continue;
        } else if (word == "env" || (word.size() > 4 && word.compare(word.size() - 4, 4, "/env") == 0)) {
            inEnv = true;
        } else if (inEnv && (word == "-u" || word == "--unset" || word == "-C" || word == "--chdir")) {
            words >> word; // the option's value
        } else if (!(inEnv && word[0] == '-')) {
            break;
        }
    }
    const size_t slash = word.rfind('/');
    return slash == std::string::npos ? word : word.substr(slash + 1);
}
