// SendKeyPress: one key pressed and released, named by its virtual-key code in hexadecimal.
#include <cstring>

#include "actions/actions.h"
#include "schedule/params.h"
#include "text/text.h"
#include "platform/platform.h"
#include "platform/winconst.h"

namespace {
constexpr size_t kPrefixLength = 2;  // "&H"
}

void SendKeyPress(char* text, size_t cap) {
    // The prefix and the terminator need room: a buffer too small for them sends nothing.
    if (text == nullptr || cap < kPrefixLength + 1) return;
    // A text too long for the prefix is cut at its end first; only its first
    // digits make the code, so the key stays the one it names.
    if (strnlen(text, cap) > cap - kPrefixLength - 1) text[cap - kPrefixLength - 1] = '\0';
    PrependText("&H", text, cap);
    const uint32_t code = KeyCodeOf(text + kPrefixLength);
    const uint32_t scan = OsMapVirtualKey(code, MAPVK_VK_TO_VSC);
    OsKeyboardInput records[2] = {};
    records[0].type = INPUT_KEYBOARD;
    records[0].virtualKey = static_cast<uint16_t>(code);
    records[0].scanCode = static_cast<uint16_t>(scan);
    records[0].flags = KEYEVENTF_EXTENDEDKEY;  // every key is sent as extended, as the action always did
    records[1] = records[0];
    records[1].flags = KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP;
    OsSendInput(2, records, static_cast<int>(sizeof records[0]));
}
