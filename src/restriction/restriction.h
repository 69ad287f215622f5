// Usage restriction and the release password.
#pragma once

#include <cstdint>

// The release-password flow, started by a right click while a restriction is in force.
void RequestRelease();
// A click of OK in the release dialog: one entry checked, the dialog ended.
void CheckReleasePassword();
// Opens the release dialog modally: 1 for a right entry, 0 for a wrong one,
// kPasswordClosed when it was closed without one. forExit: a right entry only
// lets the program end, the restriction stays as it is.
constexpr int32_t kPasswordClosed = 2;
int32_t AskReleasePassword(bool forExit);

// A restriction line fell due: mode (its timing), the limit or the window's
// start in minutes, and the window's end. The restriction itself comes with
// the release password; until then a due restriction line does nothing.
void BeginRestriction(int32_t mode, int32_t first, int32_t second);

// More time given with the password: the restriction comes back minutes from
// now, in this period's ticks.
void GiveMoreTime(int32_t minutes);
// At each tick: when the more time is up, the same restriction is in force
// again, with its warning and its countdown. A new period judges its limits
// afresh, so more time given in an earlier one is forgotten.
void CheckMoreTime();

// Whether the user may end the program now: with SETTING PassEnd on and a
// password set, only after the release password was entered rightly.
bool MayEndProgram();
