// Usage restriction and the release password.
#pragma once

#include <cstdint>

// The release-password flow, started by a right click while a restriction is in force.
void RequestRelease();
// A click of OK in the release dialog: one entry checked, the dialog ended.
void CheckReleasePassword();

// A restriction line fell due: mode (its timing), the limit or the window's
// start in minutes, and the window's end. The restriction itself comes with
// the release password; until then a due restriction line does nothing.
void BeginRestriction(int32_t mode, int32_t first, int32_t second);
