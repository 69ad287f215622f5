// The release-password flow.
#include "restriction/restriction.h"

void RequestRelease() {}
