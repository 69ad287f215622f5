// The line edit dialog's model: the typed fields read by the schedule editor's rules, and the helpers' readings of a parameter by the program's own.
#include "editor/line_fields.h"

#include <cstdio>

#include "editor/typed.h"
#include "schedule/params.h"
#include "schedule/schedule.h"
#include "settings/settings.h"
#include "text/text.h"

namespace {

bool IsRunKind(int32_t kind) { return kind == Run || kind == RunMinimized || kind == RunMaximized; }

}  // namespace

bool GatherLine(const ActionLine& original, const LineFields& f, std::string* text, std::string* why) {
    ActionLine a = original;
    a.timing = f.timing;
    // Read as typed (full-width digits and colons, blanks, leading zeros), then checked.
    if (a.timing == TimeOfDay) {
        if (!ReadClockTime(f.minutes, &a.minutes, why)) return false;
    } else {
        const DurationField field = a.timing == DayTotal       ? DurationField::DayTotal
                                    : a.timing == EveryMinutes ? DurationField::Every
                                                               : DurationField::PeriodElapsed;
        if (!ReadDuration(f.minutes, field, &a.minutes, why)) return false;
    }
    DayChoice days = f.days;
    if (days.mode == DayChoice::MonthDays && !ReadMonthDays(f.days.monthDays, &days.monthDays, why)) return false;
    if (!BuildDays(days, &a.days, why)) return false;
    a.kind = f.kind;
    const ParamHelper helper = HelperOf(a.kind, a.timing);
    a.param = helper == ParamHelper::None ? std::string() : f.param;
    int32_t number = 0;
    if (helper == ParamHelper::Minutes && ReadTypedNumber(a.param, 4, &number)) a.param = std::to_string(number);
    if (!CheckParam(a.kind, a.timing, a.param, why)) return false;
    return BuildActionLine(a, text, why);
}

const char* MinutesLabel(int32_t timing) {
    switch (timing) {
        case TimeOfDay: return "時刻 (時:分):";
        case DayTotal: return "合計 (時:分):";
        case EveryMinutes: return "間隔 (時:分):";
        default: return "経過 (時:分):";
    }
}

bool TakeBackTyping(bool typed, size_t size, size_t keptSize, size_t most) {
    return typed && size > most && size > keptSize;
}

std::string FileToChoose(int32_t kind, const std::string& param, size_t cap) {
    const std::string file = IsRunKind(kind) ? SplitRunParam(param.c_str()).file : param;
    return file.size() < cap ? file : std::string();
}

std::string WithChosenFile(int32_t kind, const std::string& param, const std::string& file) {
    if (!IsRunKind(kind)) return file;
    RunParam run = SplitRunParam(param.c_str());
    run.file = file;
    std::string text;
    // A chosen file never holds a quote; were it to, the old parameter stays.
    return JoinRunParam(run, &text) ? text : param;
}

ColourChoice ColoursToChoose(const std::string& param) {
    ColourChoice c{0, static_cast<uint32_t>(def::cBgd)};
    ColourParam read;
    if (!ReadColourParam(param.c_str(), &read)) return c;
    if (!ColourIsRandom(read.text)) c.text = read.text;
    if (!ColourIsRandom(read.background)) c.background = read.background;
    return c;
}

std::string WithChosenColour(const std::string& param, bool background, uint32_t colour) {
    ColourParam read;
    if (!ReadColourParam(param.c_str(), &read)) {
        const ColourChoice start = ColoursToChoose(param);
        read.text = start.text;
        read.background = start.background;
    }
    (background ? read.background : read.text) = colour & kBrightestColour;
    return FormatColourParam(read.text, read.background);
}

int KeyChoiceOf(const std::string& param) {
    const uint32_t code = KeyCodeOf(param.c_str());
    const auto& keys = KeyChoices();
    for (size_t i = 0; i < keys.size(); ++i)
        if (static_cast<uint32_t>(keys[i].code) == code) return static_cast<int>(i);
    return -1;
}

std::string KeyParamOf(size_t choice) {
    if (choice >= KeyChoices().size()) return std::string();
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", KeyChoices()[choice].code);
    return hex;
}
