// The 制限とパスワード page's own keys: exit under the password, what a limit does at its end, and the warnings before it.
#pragma once

#include <string>

#include "editor/form.h"

// REnd as the entries of its list, in the key's order (0 is the power-off).
constexpr int kEndChoices = 3;
inline constexpr const char* kEndChoiceNames[kEndChoices] = {"電源を切る", "ログオフ", "ロック"};

// Whether the PassEnd box ticks itself as the user types: a password is
// being set where the file had none, and the user has not decided on the box.
bool FirstPassTicksPassEnd(const SettingsForm& form, bool passTyped, bool boxTouched);
