// The settings program's words for kinds, lines, days and times, and its samples, built by the program's own formatting.
#include "editor/words.h"

#include <cstdio>

#include "schedule/params.h"
#include "schedule/schedule.h"
#include "log/archive.h"
#include "log/logwriter.h"
#include "text/text.h"
#include "text/timefmt.h"
#include "text/status_text.h"

namespace {

const char* const kKindNames[kKindCount] = {
    "メッセージ",     "現在状況",   "何もしない",     "プログラム実行", "最小化で実行", "最大化で実行", "シャットダウン",
    "再起動",         "休止状態",   "スタンバイ",     "使用制限",       "サウンド",     "CD トレイ",    "色の変更",
    "キー入力",       "アニキ占い", "壁紙",           "スクリーンセーバー", "画面キャプチャ",
};

const char* const kWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A number as TextToInt reads it, with nothing else but blanks around it:
// decimal with a minus sign, or "&H" hexadecimal, "&O" octal.
bool WholeNumber(const std::string& text) {
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    std::string s = text.substr(first, last - first + 1);
    const char* digits = "0123456789";
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) digits = "0123456789ABCDEFabcdef";
    else if (s.size() > 2 && s[0] == '&' && (s[1] == 'O' || s[1] == 'o')) digits = "01234567";
    else if (s[0] == '-') s = s.substr(1);
    const size_t from = s[0] == '&' ? 2 : 0;
    return s.size() > from && s.find_first_not_of(digits, from) == std::string::npos;
}

bool IsHex(const std::string& s) {
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

SYSTEMTIME Day(int year, int month, int day, int weekday, int h, int m, int s) {
    SYSTEMTIME t{};
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    t.wDayOfWeek = static_cast<uint16_t>(weekday);
    t.wHour = static_cast<uint16_t>(h);
    t.wMinute = static_cast<uint16_t>(m);
    t.wSecond = static_cast<uint16_t>(s);
    return t;
}

}  // namespace

const char* KindName(int32_t kind) {
    return kind >= 0 && kind < kKindCount ? kKindNames[kind] : "(知らない動作)";
}

ParamHelper HelperOf(int32_t kind, int32_t timing) {
    switch (kind) {
        case Message: return ParamHelper::Text;
        case Run:
        case RunMinimized:
        case RunMaximized:
        case Sound:
        case Wallpaper: return ParamHelper::File;
        case ScreenCapture: return ParamHelper::Folder;
        case Colours: return ParamHelper::Colours;
        case KeyPress: return ParamHelper::Key;
        case Hibernate:
        case Standby: return ParamHelper::Minutes;
        case Restriction: return timing == TimeOfDay ? ParamHelper::Minutes : ParamHelper::None;
        default: return ParamHelper::None;
    }
}

const char* ParamLabel(int32_t kind, int32_t timing) {
    switch (kind) {
        case Message: return "メッセージ:";
        case Run:
        case RunMinimized:
        case RunMaximized: return "ファイル (\" の後に引数):";
        case Sound: return "WAV ファイルか周波数:";
        case Wallpaper: return "画像ファイル:";
        case ScreenCapture: return "保存するフォルダ (空で既定):";
        case Colours: return "文字色,背景色:";
        case KeyPress: return "キー (16 進):";
        case Hibernate:
        case Standby: return "復帰までの分 (1〜1000、空で復帰なし):";
        case Restriction: return timing == TimeOfDay ? "制限する長さ (分、1440 で一日中):" : "(使いません)";
        default: return "(使いません)";
    }
}

bool CheckParam(int32_t kind, int32_t timing, const std::string& param, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    // A limit holds what the line's build lets it hold: one rule for both.
    if (kind == Restriction) return CheckRestrictionLine(timing, param, why);
    switch (HelperOf(kind, timing)) {
        case ParamHelper::Minutes:
            if (param.empty()) return true;
            if (!AllDigits(param) || TextToInt(param.c_str()) < 1 || TextToInt(param.c_str()) > 1000)
                return refuse("復帰までの分は 1 から 1000 で書くか、空にしてくだせぇ。");
            return true;
        case ParamHelper::Colours: {
            // As the action reads them, each side wholly a number; one past
            // 0xFFFFFF (-1) asks for a colour drawn at random.
            ColourParam colours;
            if (!ReadColourParam(param.c_str(), &colours) || !WholeNumber(param.substr(0, colours.comma)) ||
                !WholeNumber(param.substr(colours.comma + 1)))
                return refuse("色は「文字色,背景色」の数で選んでくだせぇ。");
            return true;
        }
        case ParamHelper::Key:
            if (!IsHex(param)) return refuse("キーを選んでくだせぇ。");
            return true;
        case ParamHelper::File: {
            // A program's file is what stands before the quote: nothing there opens nothing.
            const bool run = kind == Run || kind == RunMinimized || kind == RunMaximized;
            if (run ? SplitRunParam(param.c_str()).file.empty() : param.empty() || param[0] == '"')
                return refuse("ファイルを選んでくだせぇ。");
            return true;
        }
        default: return true;
    }
}

std::string MinutesText(int32_t minutes) {
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return text;
}

int32_t ParseMinutesText(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return AllDigits(text) && text.size() <= 6 ? TextToInt(text.c_str()) : -1;
    const std::string h = text.substr(0, colon), m = text.substr(colon + 1);
    if (!AllDigits(h) || h.size() > 4 || !AllDigits(m) || m.size() != 2) return -1;
    const int32_t minute = TextToInt(m.c_str());
    if (minute > 59) return -1;
    return TextToInt(h.c_str()) * 60 + minute;
}

DayChoice ParseDays(const std::string& days) {
    DayChoice c;
    if (days.empty()) return c;
    if (TextToInt(days.c_str()) >= 1) {
        c.mode = DayChoice::MonthDays;
        c.monthDays = days;
        return c;
    }
    c.mode = DayChoice::Weekdays;
    for (int d = 0; d < 7; ++d)
        if (FindText(1, days.c_str(), kWeekdays[d]) != 0) c.weekdays |= 1u << d;
    return c;
}

bool BuildDays(const DayChoice& choice, std::string* days, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    days->clear();
    switch (choice.mode) {
        case DayChoice::Every: return true;
        case DayChoice::Weekdays:
            for (int d = 0; d < 7; ++d)
                if (choice.weekdays & (1u << d)) days->append(kWeekdays[d]);
            if (days->empty()) return refuse("曜日を一つは選んでくだせぇ。");
            return true;
        case DayChoice::MonthDays: {
            // Numbers 1 to 31 with commas, no blanks or leading zeros: the form the day test reads.
            const std::string& t = choice.monthDays;
            size_t start = 0;
            if (t.empty()) return refuse("日付を「1,15」のように書いてくだせぇ。");
            while (start <= t.size()) {
                size_t comma = t.find(',', start);
                if (comma == std::string::npos) comma = t.size();
                const std::string n = t.substr(start, comma - start);
                if (!AllDigits(n) || n[0] == '0' || n.size() > 2 || TextToInt(n.c_str()) > 31)
                    return refuse("日付は 1 から 31 の数をカンマで区切って書いてくだせぇ (例: 1,15)。");
                start = comma + 1;
            }
            *days = t;
            return true;
        }
    }
    return true;
}

std::string DescribeDays(const std::string& days) {
    const DayChoice c = ParseDays(days);
    if (c.mode == DayChoice::Every) return "毎日";
    if (c.mode == DayChoice::MonthDays) return "毎月 " + days + " 日";
    std::string text;
    for (int d = 0; d < 7; ++d)
        if (c.weekdays & (1u << d)) text += kWeekdays[d];
    return text.empty() ? "(どの日にも当たらない)" : text;
}

const std::vector<KeyChoice>& KeyChoices() {
    static const std::vector<KeyChoice> keys = [] {
        std::vector<KeyChoice> k = {
            {"Enter", 0x0D},        {"Esc", 0x1B},           {"Space", 0x20},       {"Tab", 0x09},
            {"BackSpace", 0x08},    {"Page Up", 0x21},       {"Page Down", 0x22},   {"End", 0x23},
            {"Home", 0x24},         {"←", 0x25},             {"↑", 0x26},           {"→", 0x27},
            {"↓", 0x28},            {"Print Screen", 0x2C},  {"Insert", 0x2D},      {"Delete", 0x2E},
            {"Windows", 0x5B},      {"音量ミュート", 0xAD},  {"音量を下げる", 0xAE}, {"音量を上げる", 0xAF},
            {"次の曲", 0xB0},       {"前の曲", 0xB1},        {"停止", 0xB2},         {"再生/一時停止", 0xB3},
        };
        static const char* const fn[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i) k.push_back({fn[i], 0x70 + i});
        static const char* const letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (int i = 0; i < 26; ++i) k.push_back({letters[i], 0x41 + i});
        static const char* const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i) k.push_back({digits[i], 0x30 + i});
        return k;
    }();
    return keys;
}

LineWords DescribeLine(const std::string& line) {
    ActionLine a;
    if (!ParseActionLine(line, &a)) return LineWords{"(読めない行)", "", "", line};
    LineWords w;
    w.when = DescribeTiming(a.timing, a.minutes, a.kind, a.param);
    w.days = DescribeDays(a.days);
    w.kind = KindName(a.kind);
    w.what = DescribeAction(a.kind, a.param);
    return w;
}

std::string StatusSample(int layout, const SYSTEMTIME& now) {
    if (layout >= 8) return "(文字を出さない)";
    char text[128] = "";
    FormatStatusText(layout, 2, 1 * 3600 + 23 * 60 + 45, 3 * 3600 + 4 * 60 + 5, now, text, sizeof text);
    return text;
}

std::string LogSample(const LogChoices& c, const char* user) {
    LogLineLook look;
    look.dateOnLine = c.dateOnLine;
    look.userName = c.userName;
    look.blankBeforeDay = c.blankBeforeDay;
    // A day of two periods and the next morning: an automatic start ended with
    // Windows, a manual one ended from the menu, and one still running.
    const SYSTEMTIME day1a = Day(2024, 5, 3, 5, 9, 5, 3), day1b = Day(2024, 5, 3, 5, 17, 30, 0);
    const SYSTEMTIME day1c = Day(2024, 5, 3, 5, 18, 0, 0), day1d = Day(2024, 5, 3, 5, 19, 0, 0);
    const SYSTEMTIME day2 = Day(2024, 5, 4, 6, 9, 0, 0);
    std::string text;
    char part[300];
    BuildStartPart(day1a, NewFile, look, part, sizeof part);
    text += part;
    BuildEndPart(day1b, 8 * 3600 + 24 * 60 + 57, look, user, c.kindsAlways ? "自動" : nullptr, false, "自動", false,
                 part, sizeof part);
    text += part;
    BuildStartPart(day1c, SameDay, look, part, sizeof part);
    text += part;
    BuildEndPart(day1d, 3600, look, user, "手動", false, "手動", false, part, sizeof part);
    text += part;
    BuildDaySummary(2, 9 * 3600 + 24 * 60 + 57, c.summaryOwnLine, part, sizeof part);
    text += part;
    BuildStartPart(day2, NewDay, look, part, sizeof part);
    text += part;
    return text;
}

std::vector<std::string> PreviewLines(const std::vector<PreviewItem>& items) {
    std::vector<std::string> lines;
    for (const PreviewItem& item : items) {
        char day[3] = "";
        WeekdayName(item.when.wDayOfWeek, day);
        char head[64];
        std::snprintf(head, sizeof head, "%d/%d(%s) %2d:%02d:%02d  ", item.when.wMonth, item.when.wDay, day,
                      item.when.wHour, item.when.wMinute, item.when.wSecond);
        lines.push_back(std::string(head) + DescribeItem(item));
    }
    return lines;
}
