// The release-password flow.
#include "restriction/restriction.h"

void RequestRelease() {}

void BeginRestriction(int32_t mode, int32_t first, int32_t second) {
    // Not built yet: the warning, the forced end and the release come with the password.
    (void)mode;
    (void)first;
    (void)second;
}
