// Usage restriction and the release password.
#pragma once

// The release-password flow, started by a right click while a restriction is in force.
void RequestRelease();
