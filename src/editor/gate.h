// The release password the settings program asks for before it shows its pages, with three chances per start.
#pragma once

#include <cstddef>

#include "editor/form.h"

constexpr int kGateChances = 3;

enum class GateAnswer { Open, Again, Close };

struct PassGate {
    int wrong = 0;  // wrong entries since the start
};

// Whether the loaded file holds a release password (either form) to ask for.
bool GateNeeded(const SettingsForm& form);

// One entry of the field: typed (length bytes of a buffer of size bytes) is
// checked against the loaded Pass as the release dialog checks it, and the
// whole buffer is wiped. Open unlocks the form for saving; the third wrong
// entry closes the program.
GateAnswer TryGate(PassGate* gate, SettingsForm* form, char* typed, size_t length, size_t size);

// The dialog closed or cancelled: the program closes, its form still locked.
GateAnswer CancelGate(SettingsForm* form);
