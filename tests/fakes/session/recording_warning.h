// SPDX-License-Identifier: MIT
// Recording fakes of the warning's dim and command for the warning rule's
// tests: each step shown, each hide, each start and stop of the command, in
// one ordered journal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "session/warning_dim.h"
#include "warning_rule.h"

struct WarningJournal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

class RecordingWarningDim final : public WarningDim {
public:
    explicit RecordingWarningDim(WarningJournal& journal) : journal_(journal) {}
    void Show(int step) override { journal_.Add("dim " + std::to_string(step)); }
    void Hide() override { journal_.Add("undim"); }
    void Abandon() override { journal_.Add("abandon"); }

private:
    WarningJournal& journal_;
};

class RecordingWarningCommand final : public WarningCommand {
public:
    explicit RecordingWarningCommand(WarningJournal& journal) : journal_(journal) {}
    void Start() override { journal_.Add("command"); }
    void Stop() override { journal_.Add("end command"); }

private:
    WarningJournal& journal_;
};
