// Message boxes and outward effects on the simulated desktop, and the code-page conversions of readable output.
#include "platform/host/desktop_internal.h"

#include <iconv.h>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/host/host_files.h"

namespace hostdesk {

std::deque<int> g_answers;
std::vector<HostEffect> g_effects;
std::function<void(const HostEffect&)> g_listener;

std::string Convert(const std::string& in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), dst - buf.data());
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            out.push_back('?');  // a byte that is no character of the code page
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    return out;
}

namespace {

int DefaultButton(uint32_t flags) {
    switch (flags & 0xF) {
        case 2: return 3;   // abort
        case 3: return 6;   // yes
        case 4: return 6;   // yes
        case 5: return 4;   // retry
        default: return 1;  // ok
    }
}

}  // namespace

}  // namespace hostdesk

using namespace hostdesk;

void HostQueueAnswer(int button) {
    std::lock_guard g(g_lock);
    g_answers.push_back(button);
}

const std::vector<HostEffect>& HostEffects() { return g_effects; }

void HostSetEffectListener(std::function<void(const HostEffect&)> listener) { g_listener = std::move(listener); }

void HostRecordEffect(const std::string& kind, std::vector<std::string> fields, const std::string& result) {
    std::lock_guard g(g_lock);
    HostEffect e{ToSystemTime(g_wallMs), kind, std::move(fields), result};
    g_effects.push_back(e);
    if (g_listener) g_listener(e);
}

std::string HostToUtf8(const std::string& sjis) { return Convert(sjis, "UTF-8", "CP932"); }

std::string HostFromUtf8(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }

int OsMessageBox(const char* text, const char* caption, uint32_t flags) {
    int answer;
    {
        std::lock_guard g(g_lock);
        if (!g_answers.empty()) {
            answer = g_answers.front();
            g_answers.pop_front();
        } else {
            answer = DefaultButton(flags);
        }
    }
    char f[16];
    std::snprintf(f, sizeof f, "0x%X", flags);
    HostRecordEffect("msgbox", {caption ? caption : "", text ? text : "", f}, std::to_string(answer));
    return answer;
}

void OsShellExecute(const char* file, const char* args, int show) {
    HostRecordEffect("open", {file ? file : "", args ? args : "", std::to_string(show)});
}

namespace {
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}
}  // namespace

void OsPlaySound(const char* file, uint32_t flags) { HostRecordEffect("sound", {file ? file : "", Hex(flags)}); }

void OsBeep(uint32_t hertz, uint32_t milliseconds) {
    HostRecordEffect("beep", {std::to_string(hertz), std::to_string(milliseconds)});
}

void OsMessageBeep(uint32_t type) { HostRecordEffect("msgbeep", {Hex(type)}); }

// The simulated PC has no CD drive: every command fails as MCI does without one.
constexpr uint32_t kMciNoDevice = 263;  // MCIERR_INVALID_DEVICE_NAME

uint32_t OsMciOpen(const char* deviceType, uint32_t flags, uint32_t* device) {
    *device = 0;
    HostRecordEffect("mci", {"open", deviceType ? deviceType : "", Hex(flags)}, std::to_string(kMciNoDevice));
    return kMciNoDevice;
}

uint32_t OsMciCommand(uint32_t device, uint32_t command, uint32_t flags) {
    HostRecordEffect("mci", {Hex(command), std::to_string(device), Hex(flags)}, std::to_string(kMciNoDevice));
    return kMciNoDevice;
}

bool OsSetWallpaper(const char* path) {
    HostRecordEffect("wallpaper", {path ? path : ""});
    return true;
}

bool OsBroadcastMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HostRecordEffect("broadcast", {Hex(message), Hex(static_cast<uint32_t>(wParam)), std::to_string(lParam)});
    return true;
}

