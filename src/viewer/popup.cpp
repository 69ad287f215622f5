// The modal pop-up host.
#include "viewer/popup.h"

WindowHandle OpenPopup(WindowHandle owner, const char* name) {
    (void)owner;
    (void)name;
    return nullptr;
}
