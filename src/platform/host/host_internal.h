// Shared between the files of the host backend only.
#pragma once

#include <string>

const std::string& HostCommandLineText();
const std::string& HostModulePathText();
// Screen size and work area back to their defaults.
void HostResetScreen();
