// The due action on its worker thread: the dispatcher and the simple kinds (messages, programs, sounds, the CD tray, colours, fortune, wallpaper, screen saver).
#include <atomic>
#include <cstring>

#include "actions/actions.h"
#include "schedule/params.h"
#include "schedule/schedule.h"
#include "core/app_state.h"
#include "core/notice.h"
#include "text/text.h"
#include "platform/platform.h"
#include "platform/winconst.h"
#include "restriction/limits.h"
#include "restriction/restriction.h"
#include "viewer/popup.h"

namespace {

// The values of a line after its tabs: the parameter, and for restriction
// lines the two numbers that follow it.
struct DueLine {
    int32_t kind = 0;
    int32_t value = 0, second = 0, third = 0;
    char param[kActionTextCap] = "";
};

DueLine ParseLine(const char* line) {
    DueLine d;
    // The line: newline, due second, tab, kind, tab, parameter; each search
    // starts one byte after the previous result (a miss starts again at 1).
    const int t1 = FindText(1, line, "\t");
    const int t2 = FindText(t1 + 1, line, "\t");
    const int t3 = FindText(t2 + 1, line, "\t");
    const int t4 = FindText(t3 + 1, line, "\t");
    d.kind = TextToInt(line + t1);
    if (t2 > 0) {
        AppendText(d.param, sizeof d.param, line + t2);
        d.value = TextToInt(d.param);
    }
    if (t3 > 0) d.second = TextToInt(line + t3);
    if (t4 > 0) d.third = TextToInt(line + t4);
    return d;
}

// A random dark (base 0) or light (base 128) colour, red, green, blue in that order.
uint32_t RandomColour(uint32_t base) {
    const uint32_t red = static_cast<uint32_t>(RandomFraction() * 128) + base;
    const uint32_t green = static_cast<uint32_t>(RandomFraction() * 128) + base;
    const uint32_t blue = static_cast<uint32_t>(RandomFraction() * 128) + base;
    return red + green * 256 + blue * 65536;
}

// The warning before a limit: its parameter is the minutes left, then the
// limit's timing and minutes as the restriction line carries them.
void WarnOfLimit(const char* param) {
    char text[kActionTextCap];
    FormatLimitWarningOf(param, text, sizeof text);
    ShowNotice(text, kNoticeCaption, MB_ICONWARNING);
}

}  // namespace

int32_t Random15() {
    // Workers may draw at once: the state moves on as one step.
    std::atomic_ref<uint32_t> seed(AppState.RandomSeed);
    uint32_t state = seed.load();
    uint32_t next;
    do {
        next = state * 1103515245u + 12345u;
    } while (!seed.compare_exchange_weak(state, next));
    return static_cast<int32_t>((next >> 16) & 0x7FFF);
}

double RandomFraction() {
    const int32_t a = Random15();
    const int32_t b = Random15();
    return static_cast<double>((a * b) % 100000) / 100000.0;
}

void LaunchProgram(char* text, int show) {
    // The quote separates the file from its arguments; it does not quote.
    const RunParam run = SplitRunParam(text);
    // An empty file would open the current folder: a line that names no file opens nothing.
    if (run.file.empty()) return;
    OsShellExecute(run.file.c_str(), run.arguments.c_str(), show);
}

void PlayActionSound(const char* text, int32_t n) {
    if (FindText(1, text, ".wav") != 0) {
        OsPlaySound(text, SND_FILENAME | SND_ASYNC);
    } else if (n >= 37 && n <= 32767) {
        OsBeep(static_cast<uint32_t>(n), 1000);
    } else {
        uint32_t type = MB_OK;
        switch (n) {
            case 1: type = MB_ICONINFORMATION; break;
            case 2: type = MB_ICONWARNING; break;
            case 3: type = MB_ICONERROR; break;
            case 4: type = MB_ICONQUESTION; break;
            default: break;
        }
        OsMessageBeep(type);
    }
}

void CycleCdTray() {
    uint32_t device = 0;
    OsMciOpen("cdaudio", MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE, &device);
    OsMciCommand(device, MCI_SET, MCI_SET_DOOR_OPEN);
    OsSleep(2000);
    OsMciCommand(device, MCI_SET, MCI_SET_DOOR_CLOSED);
    OsMciCommand(device, MCI_CLOSE, 0);
}

void SetStatusColours(const char* text) {
    ColourParam colours;
    if (!ReadColourParam(text, &colours)) return;
    uint32_t textColour = colours.text;
    if (ColourIsRandom(textColour)) textColour = RandomColour(0);
    uint32_t background = colours.background;
    if (ColourIsRandom(background)) background = RandomColour(128);
    // The GUI thread paints with the brush: it makes the new one and lets the
    // old one go, so that no paint can use a deleted brush.
    OsPostMessage(AppState.MainWindow, WM_APP_RECOLOUR, textColour, static_cast<intptr_t>(background));
}

void TellFortune() {
    static const char* const kFortunes[7] = {"大吉", "中吉", "小吉", "吉", "末吉", "凶", "大凶"};
    const int k = static_cast<int>(RandomFraction() * 7);
    char text[64];
    FormatInto(text, sizeof text, "今のダンナの運勢は … %s", kFortunes[k < 0 ? 0 : k > 6 ? 6 : k]);
    ShowNotice(text, "アニキ占い", MB_ICONINFORMATION);
}

void RunDueAction() {
    // A restriction in force turns every due action into its forced end.
    if (RestrictStateNow() != 0) {
        ForcedEnd(AppState.RestrictEnd);
        return;
    }
    char line[kScheduleLineCap];
    if (!TakeDueLine(line, sizeof line)) return;
    DueLine d = ParseLine(line);
    switch (d.kind) {
        case Message: ShowNotice(d.param, "メッセージ", MB_ICONINFORMATION); break;
        // The status text belongs to the GUI thread: it shows the box as for the menu.
        case StatusBox: OsPostMessage(AppState.MainWindow, WM_COMMAND, 1009, 0); break;
        case OptionWindow: OpenPopup(AppState.MainWindow, "OptionDlg"); break;
        case Run: LaunchProgram(d.param, SW_SHOW); break;
        case RunMinimized: LaunchProgram(d.param, SW_SHOWMINIMIZED); break;
        case RunMaximized: LaunchProgram(d.param, SW_SHOWMAXIMIZED); break;
        case ShutDown: PowerAction(8, 0); break;
        case Restart: PowerAction(2, 0); break;
        case Hibernate: PowerAction(0, d.value); break;
        case Standby: PowerAction(1, d.value); break;
        case Restriction: BeginRestriction(d.value, d.second, d.third); break;
        case Sound: PlayActionSound(d.param, d.value); break;
        case CdTray: CycleCdTray(); break;
        case Colours: SetStatusColours(d.param); break;
        case KeyPress: SendKeyPress(d.param, sizeof d.param); break;
        case Fortune: TellFortune(); break;
        case Wallpaper: OsSetWallpaper(d.param); break;
        case ScreenSaver: OsBroadcastMessage(WM_SYSCOMMAND, SC_SCREENSAVE, 0); break;
        case ScreenCapture: CaptureScreen(d.param, sizeof d.param); break;
        case kLimitWarningKind: WarnOfLimit(d.param); break;
        default: break;  // a kind of a later version: nothing
    }
}
