// The simulator's script reader: one command a line, each driving the simulated desktop.
#include "sim/sim.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/host/desktop.h"
#include "core/app_state.h"
#include "shell/shell.h"
#include "sim/viewer_commands.h"
#include "viewer/viewer_export.h"

namespace {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void RunProgramProcess() {
    ResetAppState();
    ProgramMain();
}


std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

long long Number(const std::string& s) {
    if (s.empty()) throw ScriptError("a number is missing");
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 0);  // decimal or 0x hex
    if (*end != '\0') throw ScriptError("not a number: " + s);
    return v;
}

int64_t Duration(const std::string& s) {
    int h = 0, m = 0, sec = 0;
    char tail;
    if (std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &tail) == 3 && h >= 0 && m >= 0 && m < 60 && sec >= 0 &&
        sec < 60)
        return int64_t(h) * 3600 + m * 60 + sec;
    long long v = Number(s);
    if (v < 0) throw ScriptError("a duration cannot be negative: " + s);
    return v;
}

int Button(const std::string& s) {
    if (s == "ok") return 1;
    if (s == "cancel") return 2;
    if (s == "yes") return 6;
    if (s == "no") return 7;
    throw ScriptError("unknown button: " + s + " (ok, yes, no or cancel)");
}

int VirtualKey(const std::string& name) {
    static const std::pair<const char*, int> keys[] = {
        {"END", 0x23},   {"HOME", 0x24},  {"SHIFT", 0x10}, {"CTRL", 0x11},   {"ALT", 0x12},  {"ESC", 0x1B},
        {"SPACE", 0x20}, {"ENTER", 0x0D}, {"TAB", 0x09},   {"DELETE", 0x2E}, {"LEFT", 0x25}, {"UP", 0x26},
        {"RIGHT", 0x27}, {"DOWN", 0x28},
    };
    for (const auto& [n, vk] : keys)
        if (name == n) return vk;
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    if (name.size() >= 2 && name[0] == 'F') {
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 24) return 0x70 + n - 1;
    }
    if (name.rfind("0x", 0) == 0) return static_cast<int>(Number(name));
    throw ScriptError("unknown key: " + name);
}

void Expect(const std::vector<std::string>& w, size_t minArgs, size_t maxArgs, const char* usage) {
    if (w.size() - 1 < minArgs || w.size() - 1 > maxArgs) throw ScriptError(std::string("usage: ") + usage);
}

std::string Now() {
    SYSTEMTIME t = HostClock();
    char when[48];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return when;
}

std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%06X", v);
    return b;
}

// What the user sees now: the status window, its text, the tray icon and the menu.
// ---- the release dialog ------------------------------------------------------------
// The open release dialog, or none.
HostWindowView ReleaseDialog() {
    for (const HostWindowView& w : HostTopWindows())
        if (w.handle == AppState.ReleaseDialogWindow && w.visible) return w;
    return {};
}

// The choice after a right entry, or none.
HostWindowView ReleaseChoice() {
    for (const HostWindowView& w : HostTopWindows()) {
        if (!w.visible || w.className != "NORMALDLG") continue;
        for (const HostWindowView& c : HostChildren(w.handle))
            if (c.controlId == 1101) return w;
    }
    return {};
}

// release TEXT [more 15|30|60]: typed into the password field, then OK
// clicked, then, when the entry was right, the choice: the release for this
// period, or that many minutes more. release close: the close box.
void RunReleaseCommand(const std::vector<std::string>& w, const std::string& rest) {
    const HostWindowView dialog = ReleaseDialog();
    if (!dialog.exists) throw ScriptError("no release dialog is open");
    if (w.size() == 2 && w[1] == "close") {
        HostDeliver(dialog.handle, 0x0010, 0, 0);  // WM_CLOSE
        return;
    }
    if (w.size() < 2) throw ScriptError("usage: release TEXT [more 15|30|60] | release close");
    std::string text = rest;
    int button = 1101;  // この回は解除
    if (w.size() >= 4 && w[w.size() - 2] == "more") {
        static const std::pair<const char*, int> choices[] = {{"15", 1102}, {"30", 1103}, {"60", 1104}};
        button = 0;
        for (const auto& [minutes, id] : choices)
            if (w.back() == minutes) button = id;
        if (button == 0) throw ScriptError("usage: release TEXT more 15|30|60");
        text = rest.substr(0, rest.rfind("more"));
        text.erase(text.find_last_not_of(" \t") + 1);
    }
    const std::string typed = HostFromUtf8(text);
    WindowHandle field = nullptr, ok = nullptr;
    for (const HostWindowView& c : HostChildren(dialog.handle)) {
        if (c.controlId == 1004) field = c.handle;
        if (c.controlId == 1007) ok = c.handle;
    }
    if (!field || !ok) throw ScriptError("the release dialog has no field or OK");
    HostDeliver(field, 0x000C, 0, reinterpret_cast<intptr_t>(typed.c_str()));  // WM_SETTEXT, as typed
    HostDeliver(dialog.handle, 0x0111, 1007, reinterpret_cast<intptr_t>(ok));  // WM_COMMAND: OK clicked
    const HostWindowView choice = ReleaseChoice();
    if (choice.exists) HostDeliver(choice.handle, 0x0111, static_cast<uintptr_t>(button), 0);
}

// The dialog as the user sees it: its title and how many characters the masked field shows.
void ShowReleaseDialog(std::ostream& out) {
    const HostWindowView dialog = ReleaseDialog();
    if (!dialog.exists) return;
    size_t length = 0;
    for (const HostWindowView& c : HostChildren(dialog.handle))
        if (c.controlId == 1004) length = c.text.size();
    out << Now() << " show dialog \"" << SimEscape(dialog.title) << "\" field " << length << "\n";
}

void Show(std::ostream& out) {
    HostWindowView main = HostFindWindow("NORMAL0");
    if (!main.exists) {
        out << Now() << " show none\n";
        out << Now() << " show idle " << HostIdleSeconds() << "\n";
        return;
    }
    out << Now() << " show window " << main.x << "," << main.y << " " << main.w << "x" << main.h << " "
        << (main.visible ? "visible" : "hidden");
    if (main.topmost) out << " topmost";
    if (main.layered) {
        out << " alpha " << int(main.alpha);
        if (main.layeredFlags & 0x1) out << " colourkey " << Hex(main.colourKey);
    }
    if (main.hasBackground) out << " background " << Hex(main.backgroundColour);
    out << "\n";
    for (const HostWindowView& child : HostChildren(main.handle)) {
        if (child.controlId != kStatusTextControlId) continue;
        out << Now() << " show text \"" << SimEscape(child.text) << "\"";
        FontSpec f = HostFontSpec(child.font);
        out << " font \"" << SimEscape(f.faceName) << "\" " << f.height << " " << f.weight << (f.italic ? " italic" : "")
            << "\n";
    }
    ShowReleaseDialog(out);
    HostTrayIconView tray = HostTrayIcon();
    if (tray.exists) out << Now() << " show tray \"" << SimEscape(tray.tip) << "\"\n";
    else out << Now() << " show tray none\n";
    out << Now() << " show menu";
    for (const std::string& e : HostMenuEntries(AppState.TrayMenu)) out << " \"" << SimEscape(e) << "\"";
    out << "\n";
    out << Now() << " show idle " << HostIdleSeconds() << "\n";  // seconds since the last input
}

// A mouse button pressed on the status window, at client coordinates.
void Click(const std::string& button, int x, int y) {
    HostWindowView main = HostFindWindow("NORMAL0");
    if (!main.exists) throw ScriptError("the program has no status window");
    if (!main.visible) throw ScriptError("the status window is hidden");
    HostSetCursor(main.x + x, main.y + y);
    uint32_t message = button == "left" ? 0x0201 : 0x0204;             // WM_LBUTTONDOWN, WM_RBUTTONDOWN
    uintptr_t keys = button == "left" ? 0x0001 : 0x0002;                // MK_LBUTTON, MK_RBUTTON
    intptr_t at = static_cast<intptr_t>((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
    HostSendToMain(message, keys, at);
}

// A mouse button pressed on the tray icon: the shell calls back with the mouse message.
void ClickTray(const std::string& button) {
    HostTrayIconView tray = HostTrayIcon();
    if (!tray.exists) throw ScriptError("the program has no tray icon");
    int x = 0, y = 0;
    HostTrayIconPlace(&x, &y);
    HostSetCursor(x, y);
    HostDeliver(tray.window, tray.callbackMessage, tray.iconId, button == "left" ? 0x0201 : 0x0204);
}

// ---- power requests: what the privilege request and the next power request do ----
bool RunPowerCommand(const std::vector<std::string>& w) {
    if (w[0] == "privilege") {
        Expect(w, 1, 1, "privilege grant|refuse|notoken|unassigned");
        static const std::pair<const char*, HostPrivilege> answers[] = {
            {"grant", HostPrivilege::Grant},
            {"refuse", HostPrivilege::Refuse},
            {"notoken", HostPrivilege::NoToken},
            {"unassigned", HostPrivilege::Unassigned},
        };
        for (const auto& [name, answer] : answers) {
            if (w[1] == name) {
                HostSetPrivilegeAnswer(answer);
                return true;
            }
        }
        throw ScriptError("usage: privilege grant|refuse|notoken|unassigned");
    }
    if (w[0] == "power") {
        Expect(w, 1, 1, "power refuse");
        if (w[1] != "refuse") throw ScriptError("usage: power refuse");
        HostRefuseNextPowerRequest();
        return true;
    }
    // The session's lock: the user unlocks it, or the next lock is refused.
    if (w[0] == "unlock") {
        Expect(w, 0, 0, "unlock");
        HostUnlockSession();
        return true;
    }
    if (w[0] == "lock") {
        Expect(w, 1, 1, "lock refuse");
        if (w[1] != "refuse") throw ScriptError("usage: lock refuse");
        HostRefuseNextLock();
        return true;
    }
    return false;
}

// viewer select log|report N, viewer check link on|off, viewer split X, viewer close, viewer csv, viewer folder PATH.
void RunViewerCommand(const std::vector<std::string>& w, const std::string& rest) {
    const char* usage = "viewer select log|report N | check link|graph on|off | split X | close | csv | folder PATH|cancel";
    if (w.size() < 2) throw ScriptError(std::string("usage: ") + usage);
    bool done = false;
    if (w[1] == "select" && w.size() == 4 && (w[2] == "log" || w[2] == "report")) {
        done = ViewerSelect(w[2] == "report", static_cast<int>(Number(w[3])));
        if (!done && OpenViewerWindow()) throw ScriptError("the list has no entry " + w[3]);
    } else if (w[1] == "check" && w.size() == 4 && ViewerCheckId(w[2]) != 0 && (w[3] == "on" || w[3] == "off")) {
        done = ViewerCheck(ViewerCheckId(w[2]), w[3] == "on");
    } else if (w[1] == "split" && w.size() == 3) {
        long long x = Number(w[2]);
        if (x < -32768 || x > 32767) throw ScriptError("a point is out of range");
        done = ViewerSplitAt(static_cast<int>(x));
    } else if (w[1] == "close" && w.size() == 2) {
        done = ViewerClose();
    } else if (w[1] == "csv" && w.size() == 2) {
        done = ViewerPress(kCsvButtonId);
    } else if (w[1] == "folder" && w.size() >= 3) {
        // The path is the rest of the line after "folder", blanks included; "cancel" closes the picker.
        const std::string path = rest.substr(rest.find_first_not_of(" \t", rest.find("folder") + 6));
        HostQueueFolderAnswer(path == "cancel" ? "" : HostFromUtf8(path));
        done = ViewerPress(kFolderButtonId);
    } else {
        throw ScriptError(std::string("usage: ") + usage);
    }
    if (!done) throw ScriptError("the viewer is not open");
}

void RunCommand(const std::vector<std::string>& w, const std::string& rest, std::ostream& out) {
    const std::string& c = w[0];
    if (RunPowerCommand(w)) return;
    if (c == "clock") {
        Expect(w, 2, 2, "clock YYYY-MM-DD HH:MM:SS");
        int y, mo, d, h, mi, s;
        char t1, t2;
        if (std::sscanf(w[1].c_str(), "%d-%d-%d%c", &y, &mo, &d, &t1) != 3 ||
            std::sscanf(w[2].c_str(), "%d:%d:%d%c", &h, &mi, &s, &t2) != 3)
            throw ScriptError("usage: clock YYYY-MM-DD HH:MM:SS");
        std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{unsigned(mo)},
                                        std::chrono::day{unsigned(d)}};
        if (!ymd.ok() || y < 1601 || y > 30827 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
            throw ScriptError("no such date or time: " + w[1] + " " + w[2]);
        HostSetClock(y, mo, d, h, mi, s);
    } else if (c == "start") {
        if (HostProgramRunning()) throw ScriptError("the program is already running");
        HostStartProgram(rest);
    } else if (c == "run") {
        Expect(w, 1, 1, "run DURATION");
        HostRunSeconds(Duration(w[1]));
    } else if (c == "off") {
        Expect(w, 1, 1, "off DURATION");
        HostOffSeconds(Duration(w[1]));
    } else if (c == "kill") {
        Expect(w, 0, 0, "kill");
        HostKillProgram();
    } else if (c == "endsession") {
        Expect(w, 0, 0, "endsession");
        HostSendToMain(0x0016, 1, 0);
    } else if (c == "menu") {
        Expect(w, 1, 1, "menu ID");
        HostSendToMain(0x0111, static_cast<uintptr_t>(Number(w[1]) & 0xFFFF), 0);
    } else if (c == "answer") {
        Expect(w, 1, 1, "answer ok|yes|no|cancel");
        HostQueueAnswer(Button(w[1]));
    } else if (c == "key") {
        Expect(w, 2, 2, "key NAME down|up");
        if (w[2] != "down" && w[2] != "up") throw ScriptError("usage: key NAME down|up");
        HostSetKey(VirtualKey(w[1]), w[2] == "down");
    } else if (c == "send") {
        Expect(w, 3, 3, "send MSG WPARAM LPARAM");
        HostSendToMain(static_cast<uint32_t>(Number(w[1])), static_cast<uintptr_t>(Number(w[2])),
                       static_cast<intptr_t>(Number(w[3])));
    } else if (c == "user") {
        if (rest.empty()) throw ScriptError("usage: user NAME");
        HostSetUserName(HostFromUtf8(rest));
    } else if (c == "suspend") {
        Expect(w, 0, 0, "suspend");
        HostSendToMain(0x0218, 4, 0);  // WM_POWERBROADCAST, PBT_APMSUSPEND
    } else if (c == "resume") {
        Expect(w, 0, 0, "resume");
        HostSendToMain(0x0218, 18, 0);  // PBT_APMRESUMEAUTOMATIC
    } else if (c == "saver") {
        Expect(w, 1, 1, "saver on|off");
        if (w[1] != "on" && w[1] != "off") throw ScriptError("usage: saver on|off");
        HostSetScreenSaver(w[1] == "on");
    } else if (c == "foreground") {
        Expect(w, 1, 1, "foreground NAME.exe|none");
        HostSetForeground(w[1] == "none" ? std::string() : HostFromUtf8(w[1]));
    } else if (c == "input") {
        Expect(w, 0, 0, "input");
        HostInput();
    } else if (c == "click") {
        Expect(w, 3, 3, "click left|right X Y");
        if (w[1] != "left" && w[1] != "right") throw ScriptError("usage: click left|right X Y");
        long long x = Number(w[2]), y = Number(w[3]);
        if (x < -32768 || x > 32767 || y < -32768 || y > 32767) throw ScriptError("a point is out of range");
        Click(w[1], static_cast<int>(x), static_cast<int>(y));
    } else if (c == "tray") {
        Expect(w, 1, 1, "tray left|right");
        if (w[1] != "left" && w[1] != "right") throw ScriptError("usage: tray left|right");
        ClickTray(w[1]);
    } else if (c == "screen") {
        Expect(w, 2, 2, "screen W H");
        long long sw = Number(w[1]), sh = Number(w[2]);
        if (sw < 1 || sh < 41 || sw > 32767 || sh > 32767) throw ScriptError("no such screen: " + w[1] + " " + w[2]);
        HostSetScreen(static_cast<int>(sw), static_cast<int>(sh));
    } else if (c == "show") {
        Expect(w, 0, 1, "show [viewer]");
        if (w.size() == 2 && w[1] != "viewer") throw ScriptError("usage: show [viewer]");
        if (w.size() == 2) ShowViewer(out, Now());
        else Show(out);
    } else if (c == "viewer") {
        RunViewerCommand(w, rest);
    } else if (c == "release") {
        RunReleaseCommand(w, rest);
    } else {
        throw ScriptError("unknown command: " + c);
    }
}

}  // namespace

std::string SimEscape(const std::string& sjis) {
    std::string u = HostToUtf8(sjis), out;
    for (char c : u) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

void InstallProgramOnDesktop() { HostSetProgramEntry(RunProgramProcess); }

std::string FormatEffect(const HostEffect& e) {
    char when[48];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", e.when.wYear, e.when.wMonth, e.when.wDay,
                  e.when.wHour, e.when.wMinute, e.when.wSecond);
    std::string line = std::string(when) + " " + e.kind;
    for (const std::string& f : e.fields) line += " \"" + SimEscape(f) + "\"";
    if (!e.result.empty()) line += " -> " + e.result;
    return line;
}

int RunSimScript(std::istream& script, const std::string& folder, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::absolute(folder, ec);
    if (ec || !fs::is_directory(dir)) {
        err << "vellumar-sim: no such folder: " << folder << "\n";
        return 2;
    }
    HostResetDesktop();
    HostSetProgramFolder(dir.string());
    InstallProgramOnDesktop();
    HostSetEffectListener([&out](const HostEffect& e) { out << FormatEffect(e) << "\n" << std::flush; });

    int status = 0;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = Words(line);
        if (w.empty() || w[0][0] == '#') continue;
        std::string rest;
        size_t at = line.find(w[0]) + w[0].size();
        size_t from = line.find_first_not_of(" \t", at);
        if (from != std::string::npos) rest = line.substr(from);
        try {
            RunCommand(w, rest, out);
        } catch (const std::exception& e) {
            err << "vellumar-sim: line " << number << ": " << e.what() << "\n";
            status = 2;
            break;
        }
    }
    HostKillProgram();  // the run is over; a program still running just stops
    HostSetEffectListener(nullptr);
    return status;
}
