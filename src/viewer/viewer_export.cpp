// The viewer's CSV export and its view of another Vellumar folder: paths that only ever read there, the buttons and their messages.
#include "viewer/viewer_export.h"

#include <cstring>

#include "core/app_state.h"
#include "core/notice.h"
#include "log/archive.h"
#include "text/text.h"
#include "platform/winconst.h"
#include "settings/safe_file.h"
#include "settings/settings.h"
#include "viewer/csv.h"
#include "viewer/viewer.h"

namespace {

std::string g_folder;  // "" : our own folder

// Room left in a 260-byte path for a backslash and the longest name read there ("log_2405.txt").
constexpr size_t kFolderCap = 260 - 1 - 12 - 1;

bool IsArchiveDigit(char c) { return (c >= '0' && c <= '9') || c == '?'; }

// The names read in another folder: its logs and programs files, nothing else.
bool IsReadableThere(const std::string& name) {
    if (name == "log.txt" || name == "app.txt") return true;
    if (name.size() != 12 || (name.compare(0, 4, "log_") != 0 && name.compare(0, 4, "app_") != 0) ||
        name.compare(8, 4, ".txt") != 0)
        return false;
    for (int i = 4; i < 8; ++i)
        if (!IsArchiveDigit(name[i])) return false;
    return true;
}

std::string InFolder(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// A folder as the user gave it, without the separator at its end; "" when no folder can be read by it.
std::string CleanFolder(const std::string& given) {
    std::string f = given;
    while (f.size() > 1 && (f.back() == '\\' || f.back() == '/')) {
        // A backslash that is the second byte of a Japanese character is part of the name.
        size_t i = 0;
        bool trail = false;
        while (i < f.size() - 1) {
            const unsigned char c = static_cast<unsigned char>(f[i]);
            const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
            if (lead && i + 1 == f.size() - 1) trail = true;
            i += lead ? 2 : 1;
        }
        if (trail) break;
        f.pop_back();
    }
    if (f.empty() || f.size() > kFolderCap) return "";
    for (char c : f)
        if (static_cast<unsigned char>(c) < 0x20) return "";
    return f;
}

bool SameFolder(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x >= 0x81 && x <= 0x9F) || (x >= 0xE0 && x <= 0xFC)) {
            if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c == '/' ? '\\' : c; };
        if (lower(x) != lower(y)) return false;
    }
    return true;
}

std::string OwnFolder() {
    char path[kPathCap];
    std::string here = ProgramFilePath("x", path, sizeof path);
    here.pop_back();
    return CleanFolder(here);
}

void FoundArchive(const char* name, void* context) {
    if (MonthOfArchiveName(name).month != 0) *static_cast<bool*>(context) = true;
}

WindowHandle Item(int id) { return OsGetDlgItem(AppState.ViewerWindow, id); }

// Refills both lists from the folder shown and shows their first entries.
void ReloadLists() {
    WindowHandle viewer = AppState.ViewerWindow;
    for (int list : {kLogListId, kReportListId}) OsSendMessage(Item(list), CB_RESETCONTENT, 0, 0);
    FillFileList(viewer, kLogListId, "log_????.txt");
    FillFileList(viewer, kReportListId, "avr_????.txt");
    LoadViewerFile(LogSide, true);
    LoadViewerFile(ReportSide, true);
    char label[kPathCap + 32];
    // "読むだけ" first: a long share name is cut at the window's edge, the word is not.
    OsSetDlgItemText(viewer, kFolderLabelId,
                     g_folder.empty() ? "" : FormatInto(label, sizeof label, "読むだけ: %s", g_folder.c_str()));
}

// The month the log shown covers, and its text.
struct ShownLog {
    std::string file, text;
    LogMonth month;
    bool ownRunning = false;  // our own log.txt, whose day is under way
};

ShownLog ReadShownLog() {
    ShownLog shown;
    char list[261];
    OsGetDlgItemText(AppState.ViewerWindow, kLogListId, list, sizeof list);
    shown.file = ViewerFileOf(LogSide, list);
    if (shown.file.empty()) return shown;
    const std::string path = ViewerReadPath(shown.file);
    if (!path.empty()) ReadWholeFile(path.c_str(), shown.text);
    shown.month = MonthOfArchiveName(shown.file);
    if (shown.month.month != 0) return shown;
    // The running log: its month is the one the statistics keep, in our own folder.
    shown.ownRunning = g_folder.empty();
    if (shown.ownRunning) {
        shown.month = {ReadSettingInt(AVERAGE, key::Yar, 0), ReadSettingInt(AVERAGE, key::Mnt, 0)};
        if (shown.month.year >= 2000 && shown.month.year <= 2099 && shown.month.month >= 1 && shown.month.month <= 12)
            return shown;
    }
    SYSTEMTIME now{};
    OsGetLocalTime(&now);
    shown.month = GuessMonthOfLog(shown.text.data(), shown.text.size(), now.wYear, now.wMonth);
    return shown;
}

}  // namespace

const std::string& ViewerFolder() { return g_folder; }

std::string ViewerReadPath(const std::string& name) {
    if (g_folder.empty()) return name;
    return IsReadableThere(name) ? InFolder(g_folder, name) : "";
}

std::string ViewerSearchPath(const std::string& pattern) {
    if (g_folder.empty()) {
        char path[kPathCap];
        return ProgramFilePath(pattern.c_str(), path, sizeof path);
    }
    return IsReadableThere(pattern) ? InFolder(g_folder, pattern) : "";
}

std::string AppFileOf(const std::string& logFile) {
    if (logFile.compare(0, 3, "log") != 0) return "";
    return "app" + logFile.substr(3);
}

bool IsVellumarFolder(const std::string& folder) {
    if (OsFileExists(InFolder(folder, "log.txt").c_str())) return true;
    bool archive = false;
    OsFindFiles(InFolder(folder, "log_????.txt").c_str(), FoundArchive, &archive);
    return archive;
}

bool OpenViewerFolder(const std::string& given) {
    std::string folder = CleanFolder(given);
    if (!given.empty() && folder.empty()) {
        ShowNotice("そのフォルダの名前は長すぎて開けませんぜ。", kNoticeCaption, MB_ICONWARNING);
        return false;
    }
    if (!folder.empty() && SameFolder(folder, OwnFolder())) folder.clear();
    if (!folder.empty() && !IsVellumarFolder(folder)) {
        ShowNotice("そのフォルダにはVellumarのログ（log.txt か log_YYMM.txt）がありませんぜ。\r\n"
                   "Vellumarのフォルダを選んでくだせえ。",
                   kNoticeCaption, MB_ICONWARNING);
        return false;
    }
    g_folder = folder;
    if (AppState.ViewerWindow != nullptr) ReloadLists();
    return true;
}

namespace {

struct ExportControl {
    int id;
    const char* cls;
    const char* text;
    uint32_t style;
    int32_t x, y, w, h;  // at 96 DPI
};

constexpr ExportControl kExportControls[] = {
    {kCsvButtonId, "BUTTON", "CSV保存", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 465, 5, 70, 22},
    {kFolderButtonId, "BUTTON", "フォルダ…", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 540, 5, 80, 22},
    {kFolderLabelId, "STATIC", "", WS_CHILD | WS_VISIBLE, 630, 10, 400, 15},
};

}  // namespace

void MakeExportControls(WindowHandle viewer) {
    // Every opening begins with our own folder, however the last one ended.
    g_folder.clear();
    auto S = ViewerScaled;
    for (const ExportControl& c : kExportControls) {
        WindowHandle control = OsCreateWindow(0, c.cls, c.text, c.style, S(c.x), S(c.y), S(c.w), S(c.h), viewer,
                                              static_cast<uintptr_t>(c.id));
        OsSendMessage(control, WM_SETFONT, reinterpret_cast<uintptr_t>(ViewerSmallFont()), 0);
    }
}

void PlaceExportControls() {
    auto S = ViewerScaled;
    for (const ExportControl& c : kExportControls) {
        OsSetWindowPos(Item(c.id), nullptr, S(c.x), S(c.y), S(c.w), S(c.h), SWP_NOZORDER);
        OsSendMessage(Item(c.id), WM_SETFONT, reinterpret_cast<uintptr_t>(ViewerSmallFont()), 0);
    }
}

void PickViewerFolder() {
    char chosen[kPathCap] = "";
    if (!OsPickFolder(AppState.ViewerWindow, "ログを見るVellumarのフォルダを選んでくだせえ（読むだけで、何も書きませんぜ）",
                      chosen, sizeof chosen))
        return;  // cancelled: the folder shown stays
    OpenViewerFolder(chosen);
}

void SaveShownMonthCsv() {
    const ShownLog shown = ReadShownLog();
    if (shown.file.empty() || shown.month.month == 0) return;
    std::vector<LogDayRow> days = DayRowsOfLog(shown.text.data(), shown.text.size(), shown.month);
    // Today's figures as the status window counts them, the running period included (as the chart shows them).
    if (shown.ownRunning && !days.empty() && !days.back().closed) {
        days.back().periods = AppState.PeriodNumber;
        days.back().seconds = int64_t(AppState.TodayUsedSeconds) + ElapsedSecondsNow();
    }
    const std::string periods =
        PeriodsCsv(PeriodRowsOfLog(shown.text.data(), shown.text.size(), shown.month));
    char logName[32], dayName[32], path[kPathCap], text[kPathCap * 2];
    FormatInto(logName, sizeof logName, "log_%02d%02d.csv", shown.month.year % 100, shown.month.month);
    FormatInto(dayName, sizeof dayName, "day_%02d%02d.csv", shown.month.year % 100, shown.month.month);
    // Always beside the program, whichever folder is shown.
    for (const auto& [name, data] : {std::pair<const char*, std::string>{logName, periods}, {dayName, DaysCsv(days)}}) {
        if (!ReplaceFileSafely(ProgramFilePath(name, path, sizeof path), data)) {
            ShowNotice(FormatInto(text, sizeof text,
                                  "%s を書けませんでしたぜ。\r\nほかのプログラム（Excelなど）が開いていたら閉じて、もう一度どうぞ。",
                                  name),
                       kNoticeCaption, MB_ICONWARNING);
            return;
        }
    }
    ShowNotice(FormatInto(text, sizeof text, "%s と %s をVellumarのフォルダに保存しやしたぜ。", logName, dayName),
               kNoticeCaption, MB_ICONINFORMATION);
}

void ForgetViewerFolder() { g_folder.clear(); }
