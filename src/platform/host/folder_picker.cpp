// The folder picker on the simulated desktop: answered by the path a test or the simulator queued, recorded as an effect.
#include <deque>
#include <mutex>
#include <string>

#include "platform/host/desktop.h"
#include "platform/platform.h"

namespace {

std::mutex g_pickLock;
std::deque<std::string> g_picks;  // "" : the user cancels

}  // namespace

void HostQueueFolderAnswer(const std::string& folder) {
    std::lock_guard<std::mutex> hold(g_pickLock);
    g_picks.push_back(folder);
}

bool OsPickFolder(WindowHandle owner, const char* title, char* out, size_t cap) {
    (void)owner;
    std::string answer;
    {
        std::lock_guard<std::mutex> hold(g_pickLock);
        if (!g_picks.empty()) {
            answer = g_picks.front();
            g_picks.pop_front();
        }
    }
    HostRecordEffect("pickfolder", {title ? title : "", answer});
    if (answer.empty() || cap == 0) return false;
    // As SHGetPathFromIDListA, a path that does not fit is no answer.
    if (answer.size() >= cap) return false;
    answer.copy(out, answer.size());
    out[answer.size()] = '\0';
    return true;
}
