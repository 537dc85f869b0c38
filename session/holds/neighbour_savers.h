// SPDX-License-Identifier: MIT
// The desktop's own savers and lockers beside this one, as the bus's name
// news (session/name_news.h) and the X screen's windows show them, and what
// is said of them on stderr, each thing once: who owns
// org.freedesktop.ScreenSaver while another program does and what that means
// for players' holds, that the name came to the saver when it freed, and
// that two savers run and where orvane(1) says how to turn one off. Which
// program's window darkens the screen is kept for `orvane --status`.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "session/name_news.h"

class NeighbourSavers {
public:
    explicit NeighbourSavers(std::FILE* err) : err_(err) {}
    void Heard(const NameNews& news);
    // The known saver or locker whose full-screen window is up; empty: none.
    void WindowUp(const std::string& program);
    const std::string& DarkBy() const { return darkBy_; }

private:
    void NameOwner(const NameNews& news);
    void TwoSavers(const std::string& program);

    std::FILE* err_;
    bool toldOwner_ = false;
    bool waited_ = false; // another program had the name since we asked for it
    std::set<std::string> toldTwo_;
    std::string darkBy_;
};
