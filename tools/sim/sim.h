// The simulator: replays a script of a user's day on the simulated desktop.
#pragma once

#include <iosfwd>
#include <string>

// Runs the script against the program in folder (its files land there).
// Returns 0 when the script ran to its end, 2 when a line is wrong (the
// message, naming the line, goes to err).
int RunSimScript(std::istream& script, const std::string& folder, std::ostream& out, std::ostream& err);

// The same on a copy of folder kept in memory (a tmpfs) while the script runs,
// so that a long replay rewrites no file on disk each minute; at the end the
// folder holds what it would have held, the files the program removed gone.
// Without a file system in memory it runs on folder itself.
int RunSimScriptInMemory(std::istream& script, const std::string& folder, std::ostream& out, std::ostream& err);

// Makes the simulated desktop run this program when a start is asked for.
void InstallProgramOnDesktop();

// A Shift-JIS text as the simulator prints it: UTF-8, with CR, LF, quotes and
// backslashes escaped.
std::string SimEscape(const std::string& sjis);

// One effect as the simulator prints it (UTF-8, CR and LF escaped).
struct HostEffect;
std::string FormatEffect(const HostEffect& e);
