// SPDX-License-Identifier: MIT
// Drives libtessmir.so through its four exports, like orvane does, for the
// end-to-end tests. Reads one command a line from standard input and answers
// each with one line:
//   install                      INSTALLSAVER's result
//   adjust E D 8514 VGA EGA MONO ADJUSTSAVER's result
//   tick [N]                     ADVANCESAVER's results of N ticks (default 1), e.g. 0001
//   remove                       REMOVESAVER's result
// It ends at the end of its input.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "tessmir.h"

static std::string Tick(int count)
{
    std::string results;
    for (int i = 0; i < count; ++i)
        results += std::to_string(ADVANCESAVER());
    return results;
}

static std::string Adjust(std::istringstream& arguments)
{
    unsigned values[6] = {};
    for (unsigned& value : values)
        arguments >> value;
    return std::to_string(ADJUSTSAVER(values[0], values[1], values[2], values[3], values[4], values[5]));
}

static std::string Run(const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "install")
        return std::to_string(INSTALLSAVER());
    if (command == "adjust")
        return Adjust(words);
    if (command == "tick") {
        int count = 1;
        words >> count;
        return Tick(count);
    }
    if (command == "remove")
        return std::to_string(REMOVESAVER());
    return "?";
}

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << Run(line) << std::endl;
    }
    return 0;
}
