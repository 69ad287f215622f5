// A program folder of its own for a group of benchmarks: a temporary folder with a settings file, mapped as a drive.
#pragma once

#include <filesystem>
#include <string>

// The first call for a drive makes the folder, writes settings as its
// vellumar.ini and maps the drive to it (removed again at exit); every call
// points AppState.SettingsPath at that file. Returns the folder.
std::filesystem::path UseBenchFolder(char drive, const std::string& settings);
