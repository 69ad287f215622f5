// The [AVERAGE] section of a settings file text as a test reads it: every key=value line.
#pragma once

#include <map>
#include <sstream>
#include <string>

using Keys = std::map<std::string, std::string>;

inline Keys AverageKeysOf(const std::string& settings) {
    Keys keys;
    std::istringstream in(settings);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = line == "[AVERAGE]";
            continue;
        }
        const size_t eq = line.find('=');
        if (inside && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}
