// Loading and taking back the 制限とパスワード page's PassEnd, REnd and RWarn.
#include "editor/limits.h"

#include "restriction/password.h"
#include "settings/catalogue.h"
#include "settings/settings.h"

namespace {

constexpr const char* kWarnLabel = "警告 (制限の何分前)";

// "10, 5, 1" means what "10,5,1" does: the spaces a user puts after commas are dropped.
std::string WithoutSpaces(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\t') out.push_back(c);
    return out;
}

}  // namespace

LimitsFields LoadLimitsFields(const SettingsForm& form) {
    LimitsFields f;
    f.passEnd = FormInt(form, key::PassEnd) != 0;
    // A value beyond the list ends as the program ends it: with the power-off.
    f.end = FormChoice(form, key::REnd, kEndChoices, 0);
    f.warn = FormValue(form, key::RWarn);
    return f;
}

bool StoreLimitsFields(SettingsForm* form, const LimitsFields& fields, std::string* why) {
    const SettingKey* warnKey = FindSettingKey(key::RWarn);
    if (warnKey == nullptr) return false;
    const std::string warn = WithoutSpaces(fields.warn);
    std::string reason;
    if (!CheckSettingValue(*warnKey, warn, &reason)) {
        if (why != nullptr) *why = std::string(kWarnLabel) + "「" + fields.warn + "」: " + reason;
        return false;
    }
    if (warn != FormValue(*form, key::RWarn)) SetFormValue(form, key::RWarn, warn);
    SetFormFlag(form, key::PassEnd, fields.passEnd);
    SetFormChoice(form, key::REnd, fields.end, kEndChoices, 0);
    return true;
}

bool FirstPassTicksPassEnd(const SettingsForm& form, bool passTyped, bool boxTouched) {
    return passTyped && !boxTouched && FormOfPass(FormValue(form, key::Pass).c_str()) == PassForm::Empty;
}
