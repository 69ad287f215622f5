// The message box every part of the program may show.
#include "core/notice.h"

#include "platform/platform.h"
#include "platform/winconst.h"

int ShowNotice(const char* text, const char* caption, uint32_t flags) {
    return OsMessageBox(text, caption, flags | MB_TOPMOST | MB_SETFOREGROUND);
}
