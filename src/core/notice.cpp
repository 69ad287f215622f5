// The message box every part of the program may show.
#include "core/notice.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/winconst.h"

namespace {

std::mutex openLock;
std::vector<std::string> openTexts;  // the boxes of ShowNoticeOnce that are up

// Takes the text off the list however the box ends (a process that ends inside it included).
struct OpenBox {
    std::string text;
    ~OpenBox() {
        std::lock_guard<std::mutex> hold(openLock);
        const auto it = std::find(openTexts.begin(), openTexts.end(), text);
        if (it != openTexts.end()) openTexts.erase(it);
    }
};

}  // namespace

int ShowNotice(const char* text, const char* caption, uint32_t flags) {
    return OsMessageBox(text, caption, flags | MB_TOPMOST | MB_SETFOREGROUND);
}

int ShowNoticeOnce(const char* text, const char* caption, uint32_t flags) {
    const std::string key = text != nullptr ? text : "";
    {
        std::lock_guard<std::mutex> hold(openLock);
        if (std::find(openTexts.begin(), openTexts.end(), key) != openTexts.end()) return 0;
        openTexts.push_back(key);
    }
    OpenBox open{key};
    return ShowNotice(text, caption, flags);
}
