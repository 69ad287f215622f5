// The 制限とパスワード page's own keys: exit under the password, what a limit does at its end, and the warnings before it.
#pragma once

#include <string>

#include "editor/form.h"

// REnd as the entries of its list, in the key's order (0 is the power-off).
constexpr int kEndChoices = 3;
inline constexpr const char* kEndChoiceNames[kEndChoices] = {"電源を切る", "ログオフ", "ロック"};

// What the page shows of PassEnd, REnd and RWarn.
struct LimitsFields {
    bool passEnd = false;
    int end = 0;        // the entry of the REnd list; -1: none chosen
    std::string warn;   // RWarn as the field holds it
};

LimitsFields LoadLimitsFields(const SettingsForm& form);

// Takes the fields into the form; false with the reason, naming the field,
// and nothing taken, when the warnings cannot be written.
bool StoreLimitsFields(SettingsForm* form, const LimitsFields& fields, std::string* why);

// Whether the PassEnd box ticks itself as the user types: a password is
// being set where the file had none, and the user has not decided on the box.
bool FirstPassTicksPassEnd(const SettingsForm& form, bool passTyped, bool boxTouched);
