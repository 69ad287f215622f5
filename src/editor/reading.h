// How the program will read the ACTION lines the settings program shows: the stray tab that ends its reading, the lines that lose their second to another, and the lines as they are saved.
#pragma once

#include <string>
#include <vector>

// A line as the page shows it: a stray tab after the fifth field (with
// nothing behind it) taken off; any other line as it is.
std::string LineAsShown(const std::string& line);
// The lines as they are saved: a stray tab taken off every line but the
// last, where it ends a reading that has nothing left to read.
std::vector<std::string> LinesAsShown(const std::vector<std::string>& lines);

// For each line the section gave, in order: what the program will do
// otherwise than the page shows, in its words (Shift-JIS), or empty.
std::vector<std::string> ReadingWarnings(const std::vector<std::string>& lines);
