// ruvanta-levels: the level designer's view of a level data file, through the game's own parser.
//   ruvanta-levels check FILE   every broken limit as FILE:LINE: ...; exit 1 if any
//   ruvanta-levels dump FILE    the levels the game keeps, as JSON
//   ruvanta-levels stats FILE   the difficulty curve, level by level
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "LevelCommands.h"
#include "LevelDataParser.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
    const std::string usage = "usage: ruvanta-levels check|dump|stats FILE";
    if (argc != 3) {
        std::cerr << usage << '\n';
        return 2;
    }
    const std::string command = argv[1];
    const std::string file = argv[2];
    if (command != "check" && command != "dump" && command != "stats") {
        std::cerr << "ruvanta-levels: unknown command \"" << command << "\"\n" << usage << '\n';
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << file << ": cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    LevelCommands commands(file, LevelDataParser::parse(text.str()));
    if (command == "check") return commands.check(std::cout);
    if (command == "dump") return commands.dump(std::cout, std::cerr);
    return commands.stats(std::cout, std::cerr);
}
