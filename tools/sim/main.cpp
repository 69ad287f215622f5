// vellumar-sim [--dir FOLDER] [--memory] [SCRIPT]: replays a day of use on the simulated desktop.
#include <fstream>
#include <iostream>
#include <string>

#include "sim/sim.h"

int main(int argc, char** argv) {
    std::string folder = ".";
    std::string scriptPath;
    bool memory = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) {
            folder = argv[++i];
        } else if (a == "--memory") {
            memory = true;
        } else if (a == "-h" || a == "--help") {
            std::cout << "usage: vellumar-sim [--dir FOLDER] [--memory] [SCRIPT]\n";
            return 0;
        } else if (scriptPath.empty() && a.rfind("--", 0) != 0) {
            scriptPath = a;
        } else {
            std::cerr << "usage: vellumar-sim [--dir FOLDER] [--memory] [SCRIPT]\n";
            return 2;
        }
    }
    const auto run = memory ? RunSimScriptInMemory : RunSimScript;
    if (scriptPath.empty()) return run(std::cin, folder, std::cout, std::cerr);
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::cerr << "vellumar-sim: cannot read " << scriptPath << "\n";
        return 2;
    }
    return run(in, folder, std::cout, std::cerr);
}
