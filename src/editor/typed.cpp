// The schedule editor's reading of what a user types: full-width forms narrowed, then the clock times, durations and days checked with refusals that name the rule.
#include "editor/typed.h"

#include "schedule/schedule.h"

namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// Digits only, at most most of them: the value, or -1.
int32_t Digits(const std::string& s, size_t most) {
    if (s.empty() || s.size() > most) return -1;
    int32_t v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "H:MM" or, when plain is allowed, a number of minutes; -1 when it is
// neither. Two minute digits, as the pages show it: "9:5" reads as nothing.
int32_t HoursMinutes(const std::string& typed, bool plain) {
    const std::string t = Trimmed(NarrowTyped(typed));
    const size_t colon = t.find(':');
    if (colon == std::string::npos) return plain ? Digits(t, 6) : -1;
    const int32_t h = Digits(t.substr(0, colon), 4);
    const std::string minute = t.substr(colon + 1);
    const int32_t m = minute.size() == 2 ? Digits(minute, 2) : -1;
    if (h < 0 || m < 0 || m > 59) return -1;
    return h * 60 + m;
}

}  // namespace

std::string NarrowTyped(const std::string& typed) {
    std::string out;
    out.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (!IsLead(c) || i + 1 >= typed.size()) {
            out += typed[i];
            continue;
        }
        const unsigned char t = static_cast<unsigned char>(typed[i + 1]);
        ++i;
        if (c == 0x82 && t >= 0x4F && t <= 0x58) out += static_cast<char>('0' + (t - 0x4F));  // ０-９
        else if (c == 0x81 && t == 0x46) out += ':';                                           // ：
        else if (c == 0x81 && (t == 0x43 || t == 0x41)) out += ',';                            // ，、
        else if (c == 0x81 && t == 0x40) out += ' ';                                           // full-width blank
        else {
            out += static_cast<char>(c);
            out += static_cast<char>(t);
        }
    }
    return out;
}

bool ReadClockTime(const std::string& typed, int32_t* minutes, std::string* why) {
    const int32_t m = HoursMinutes(typed, false);
    if (m < 0 || m > 1439) {
        if (why != nullptr) *why = "時刻は 0:00 から 23:59 で書いてくだせぇ";
        return false;
    }
    *minutes = m;
    return true;
}

bool ReadDuration(const std::string& typed, DurationField field, int32_t* minutes, std::string* why) {
    const int32_t m = HoursMinutes(typed, true);
    const int32_t least = field == DurationField::Every ? 1 : 0;
    if (m < least || m > kMostLineMinutes) {
        if (why != nullptr) {
            switch (field) {
                case DurationField::PeriodElapsed:
                    *why = "使用開始からの時間は 0:00 から 239:59 で書いてくだせぇ (「1:30」か分の数「90」)。";
                    break;
                case DurationField::DayTotal:
                    *why = "1日の合計は 0:00 から 239:59 で書いてくだせぇ (「1:30」か分の数「90」)。";
                    break;
                case DurationField::Every:
                    *why = "くり返す間隔は 0:01 から 239:59 で書いてくだせぇ (「0:30」か分の数「30」)。";
                    break;
            }
        }
        return false;
    }
    *minutes = m;
    return true;
}

bool ReadMonthDays(const std::string& typed, std::string* days, std::string* why) {
    const std::string t = NarrowTyped(typed);
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t comma = t.find(',', start);
        const bool last = comma == std::string::npos;
        if (last) comma = t.size();
        const int32_t day = Digits(Trimmed(t.substr(start, comma - start)), 2);
        if (day < 1 || day > 31) {
            if (why != nullptr) *why = "日付は 1 から 31 の数をカンマで区切って書いてくだせぇ (例: 1,15)。";
            return false;
        }
        // Written without leading zeros: the day test finds ",5," but never ",05,".
        if (!out.empty()) out += ',';
        out += std::to_string(day);
        if (last) break;
        start = comma + 1;
    }
    *days = out;
    return true;
}

bool ReadTypedNumber(const std::string& typed, size_t digits, int32_t* value) {
    const int32_t v = Digits(Trimmed(NarrowTyped(typed)), digits);
    if (v < 0) return false;
    *value = v;
    return true;
}

size_t CutAtCharacter(const std::string& text, size_t bytes) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t width = IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + width > bytes) break;
        i += width;
    }
    return i;
}

