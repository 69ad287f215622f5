// The owed-work record: values written to [AVERAGE], read back as data and checked, escaped texts and their cap.
#include "settings/owed_work_record.h"

#include <cstdio>

#include "settings/owed_work.h"
#include "settings/settings.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (Lower(a[i]) != b[i]) return false;
    return i == a.size() && b[i] == '\0';
}

// "PREFIX_YYMM.txt" with a month 01-12, in the program's spelling; empty otherwise.
std::string MonthFile(const std::string& name, const char* prefix) {
    if (name.size() != 12) return "";
    const std::string head = name.substr(0, 4), tail = name.substr(8);
    if (!SameLetters(head, prefix) || !SameLetters(tail, ".txt")) return "";
    for (size_t i = 4; i < 8; ++i)
        if (name[i] < '0' || name[i] > '9') return "";
    const int month = (name[6] - '0') * 10 + (name[7] - '0');
    if (month < 1 || month > 12) return "";
    return prefix + name.substr(4, 4) + ".txt";
}

// A size or offset as the record writes it: -1, or the decimal digits of 0 to kMostOwedFileSize.
bool ParseSize(const std::string& text, int64_t* out) {
    if (text == "-1") {
        *out = -1;
        return true;
    }
    if (text.empty() || text.size() > 10) return false;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > kMostOwedFileSize) return false;
    *out = value;
    return true;
}

// Only what EscapeOwedText gives: no raw blank or control, every % with two
// hex digits, and no zero byte once unescaped (the log never holds one).
bool UnescapeWellFormed(const std::string& escaped, std::string* text) {
    text->clear();
    for (size_t i = 0; i < escaped.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(escaped[i]);
        if (b <= 0x20 || b == 0x7F) return false;
        if (b != '%') {
            *text += escaped[i];
            continue;
        }
        if (i + 2 >= escaped.size()) return false;
        const int high = HexValue(escaped[i + 1]), low = HexValue(escaped[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
        *text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// The value's first blank-separated field and the rest.
void SplitField(const std::string& value, std::string* head, std::string* rest) {
    const size_t blank = value.find(' ');
    *head = value.substr(0, blank);
    *rest = blank == std::string::npos ? std::string() : value.substr(blank + 1);
}

StepRead ReadValue(const char* key, std::string* value) {
    bool failed = false;
    if (ReadSettingValue(AVERAGE, key, value, &failed)) return StepRead::Usable;
    return failed ? StepRead::Unreadable : StepRead::Absent;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A day's heading, or a line with its date, begins there: one or two digits,
// blanks, then a double-byte weekday.
bool DayLineAt(const std::string& text, size_t at) {
    size_t p = at, digits = 0;
    while (p < text.size() && IsDigit(text[p]) && digits < 3) ++p, ++digits;
    if (digits == 0 || digits > 2 || p >= text.size() || text[p] != ' ') return false;
    while (p < text.size() && text[p] == ' ') ++p;
    return p < text.size() && static_cast<unsigned char>(text[p]) >= 0x81;
}

// Whether the line breaks from at on lead to a day's first line.
bool DayBeginsAt(const std::string& text, size_t at) {
    size_t p = at;
    while (text.compare(p, 2, "\r\n") == 0) p += 2;
    return p > at && DayLineAt(text, p);
}

}  // namespace

std::string EscapeOwedText(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Trail bytes of double-byte characters are 0x40 and above: never escaped by mistake.
        if (b <= 0x20 || b == '%' || b == 0x7F) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeOwedText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string OwnFileName(const std::string& name, OwnFile kind) {
    switch (kind) {
        case OwnFile::LogArchive: return MonthFile(name, "log_");
        case OwnFile::ReportArchive: return MonthFile(name, "avr_");
        case OwnFile::ReportSource:
            if (SameLetters(name, kStagedReportFile)) return kStagedReportFile;
            return SameLetters(name, kReportFile) ? kReportFile : "";
        case OwnFile::ReportTarget:
            if (SameLetters(name, kReportFile)) return kReportFile;
            return MonthFile(name, "avr_");
        case OwnFile::AppArchive: return MonthFile(name, "app_");
    }
    return "";
}

StepRead ReadOwedLogStep(const char* key, OwedLogStep* step) {
    std::string value, number, escaped, text;
    const StepRead read = ReadValue(key, &value);
    if (read != StepRead::Usable) return read;
    SplitField(value, &number, &escaped);
    if (!UnescapeWellFormed(escaped, &text)) return StepRead::Dropped;
    if (!ParseSize(number, &step->offset)) step->offset = -1;  // no place of ours: the text goes at the end
    step->text = KeepOwedTextWithinCap(text);
    return StepRead::Usable;
}

StepRead ReadOwedArchiveStep(OwedArchiveStep* step) {
    std::string value, first, rest, second, escaped, name;
    const StepRead read = ReadValue(key::OwArc, &value);
    if (read != StepRead::Usable) return read;
    SplitField(value, &first, &rest);
    SplitField(rest, &second, &escaped);
    if (!ParseSize(first, &step->archiveSize) || !ParseSize(second, &step->logSize)) return StepRead::Dropped;
    if (!UnescapeWellFormed(escaped, &name)) return StepRead::Dropped;
    step->name = OwnFileName(name, OwnFile::LogArchive);
    return step->name.empty() ? StepRead::Dropped : StepRead::Usable;
}

StepRead ReadOwedReportStep(OwedReportStep* step) {
    std::string value;
    const StepRead read = ReadValue(key::OwAvr, &value);
    if (read != StepRead::Usable) return read;
    const size_t first = value.find('|');
    const size_t second = first == std::string::npos ? first : value.find('|', first + 1);
    if (second == std::string::npos) return StepRead::Dropped;
    step->source = OwnFileName(value.substr(0, first), OwnFile::ReportSource);
    step->target = OwnFileName(value.substr(first + 1, second - first - 1), OwnFile::ReportTarget);
    const std::string drop = value.substr(second + 1);
    if (step->source.empty() || step->target.empty() || step->source == step->target) return StepRead::Dropped;
    if (drop != "0" && drop != "1") return StepRead::Dropped;
    step->drop = drop == "1";
    // Only an archive takes the report away from average.txt, and only a staged
    // report goes to average.txt.
    const bool toArchive = step->target != kReportFile;
    if ((step->drop && !toArchive) || (step->source == kReportFile && !toArchive)) return StepRead::Dropped;
    return StepRead::Usable;
}

StepRead ReadOwedAppStep(std::string* archive) {
    std::string value;
    const StepRead read = ReadValue(key::OwApp, &value);
    if (read != StepRead::Usable) return read;
    *archive = OwnFileName(value, OwnFile::AppArchive);
    return archive->empty() ? StepRead::Dropped : StepRead::Usable;
}

std::string OwedLogStepValue(int64_t offset, const std::string& text) {
    char head[32];
    std::snprintf(head, sizeof head, "%lld ", static_cast<long long>(offset));
    return head + EscapeOwedText(text);
}

std::string OwedArchiveStepValue(const OwedArchiveStep& step) {
    char head[64];
    std::snprintf(head, sizeof head, "%lld %lld ", static_cast<long long>(step.archiveSize),
                  static_cast<long long>(step.logSize));
    return head + EscapeOwedText(step.name);
}

std::string OwedReportStepValue(const OwedReportStep& step) {
    return step.source + "|" + step.target + "|" + (step.drop ? "1" : "0");
}

std::string KeepOwedTextWithinCap(const std::string& text) {
    if (text.size() <= kOwedTextCap) return text;
    // The beginning finishes the line the log leaves open; a piece that long is no line of ours.
    const size_t firstBreak = text.find("\r\n");
    std::string head = text.substr(0, firstBreak);
    if (head.size() > kOwedTextCap / 2) head.clear();
    const size_t budget = kOwedTextCap - head.size();
    size_t from = text.size() - budget;
    if (firstBreak != std::string::npos && from < firstBreak) from = firstBreak;
    // Whole days, so that no day summary is left under another day's heading.
    size_t cut = std::string::npos;
    for (size_t at = text.find("\r\n", from); at != std::string::npos; at = text.find("\r\n", at + 1)) {
        if (DayBeginsAt(text, at)) {
            cut = at;
            break;
        }
    }
    if (cut == std::string::npos) cut = text.find("\r\n", from);  // no day begins there: whole lines at least
    return cut == std::string::npos ? head : head + text.substr(cut);
}
