// Loading the settings file into the settings program's form, and saving what the user changed.
#include "editor/form.h"

#include <cstdlib>

#include "text/text.h"
#include "restriction/password.h"
#include "editor/reading.h"
#include "settings/catalogue.h"
#include "settings/settings.h"

namespace {

std::string DefaultOf(const SettingKey& k) {
    return k.text ? std::string(k.defText != nullptr ? k.defText : "") : std::to_string(k.def);
}

void FillDefaults(SettingsForm* form) {
    form->values.clear();
    for (const SettingKey& k : SettingKeys()) form->values[k.name] = DefaultOf(k);
    form->actions.clear();
}

}  // namespace

FormLoad LoadSettingsForm(SettingsForm* form, std::string* why) {
    FillDefaults(form);
    const auto done = [form, why](FormLoad state, const char* reason) {
        form->loaded = form->values;
        form->loadedActions = form->actions;
        form->state = state;
        form->unlocked = FormOfPass(FormValue(*form, key::Pass).c_str()) == PassForm::Empty;
        if (why != nullptr) *why = reason;
        return state;
    };
    BeginSettingsTransaction();
    const SettingsFileState read = SettingsTransactionRead();
    if (read == SettingsFileState::Unreadable) {
        AbandonSettingsTransaction();
        return done(FormLoad::Unreadable,
                    "設定ファイルが読めませんぜ、ダンナ。ほかのプログラムが開いてねぇか確かめて、開き直してくだせぇ。"
                    "このままでは保存しやせん。");
    }
    if (read == SettingsFileState::Missing) {
        AbandonSettingsTransaction();
        return done(FormLoad::Missing, "設定ファイルがまだありやせん。保存すると新しく作りやす。");
    }
    if (SettingsTransactionCopyDamaged()) {
        AbandonSettingsTransaction();
        return done(FormLoad::Damaged,
                    "設定ファイルが壊れてますぜ、ダンナ。統計を失わねぇよう、書き換えずにおきやす。");
    }
    std::string ver;
    bool failed = false;
    if (ReadSettingValue(SETTING, key::Ver, &ver, &failed) && TextToInt(ver.c_str()) != kSettingsVersion) {
        AbandonSettingsTransaction();
        return done(FormLoad::OtherVersion,
                    "ほかのバージョンの設定ファイルですぜ、ダンナ。書き換えずにおきやす。");
    }
    for (const SettingKey& k : SettingKeys()) {
        std::string value;
        // An empty number reads as the reader's default, so it shows as that.
        if (ReadSettingValue(SETTING, k.name, &value, &failed) && (k.text || !value.empty())) form->values[k.name] = value;
    }
    char* section = nullptr;
    const uint32_t length = ReadSettingSection(ACTION, &section);
    for (uint32_t i = 0; i < length;) {
        std::string line(section + i);
        i += static_cast<uint32_t>(line.size()) + 1;
        form->actions.push_back(std::move(line));
    }
    std::free(section);
    AbandonSettingsTransaction();  // only read
    return done(FormLoad::Ok, "");
}

const std::string& FormValue(const SettingsForm& form, const char* key) {
    static const std::string none;
    const auto found = form.values.find(key);
    return found == form.values.end() ? none : found->second;
}

int FormInt(const SettingsForm& form, const char* key) {
    return TextToInt(FormValue(form, key).c_str());
}

void SetFormValue(SettingsForm* form, const char* key, const std::string& value) {
    form->values[key] = value;
}

void SetFormInt(SettingsForm* form, const char* key, int value) {
    // A value that already reads as this number keeps its spelling ("02" stays).
    const auto found = form->values.find(key);
    if (found != form->values.end() && !found->second.empty() && TextToInt(found->second.c_str()) == value) return;
    form->values[key] = std::to_string(value);
}

void SetFormFlag(SettingsForm* form, const char* key, bool on) {
    if (on != (FormInt(*form, key) != 0)) SetFormInt(form, key, on ? 1 : 0);
}

std::string IdleFieldText(const SettingsForm& form) {
    const int32_t seconds = IdleSecondsOf(FormInt(form, key::Idle));
    return seconds == 0 ? std::string() : std::to_string(seconds / 60);
}

bool StoreIdleField(SettingsForm* form, const std::string& text, std::string* why) {
    bool digits = !text.empty() && text.size() <= 3;
    for (char c : text) digits = digits && c >= '0' && c <= '9';
    const int32_t minutes = digits ? static_cast<int32_t>(std::atoi(text.c_str())) : 0;
    if ((!text.empty() && !digits) || minutes > kIdleMinutesMost) {
        if (why) *why = "離席とみなす分は 1 から 240 で書くか、空にしてくだせぇ。";
        return false;
    }
    if (minutes == 0 && IdleSecondsOf(FormInt(*form, key::Idle)) == 0) return true;
    SetFormInt(form, key::Idle, minutes);
    return true;
}

std::vector<std::pair<std::string, std::string>> FormChanges(const SettingsForm& form) {
    std::vector<std::pair<std::string, std::string>> changes;
    for (const SettingKey& k : SettingKeys()) {
        const auto now = form.values.find(k.name);
        const auto before = form.loaded.find(k.name);
        if (now == form.values.end()) continue;
        if (before == form.loaded.end() || before->second != now->second) changes.emplace_back(k.name, now->second);
    }
    return changes;
}

bool FormActionsChanged(const SettingsForm& form) {
    // A stray tab that ends the program's reading counts as a change: the
    // save writes the lines as the page shows them.
    return LinesAsShown(form.actions) != form.loadedActions;
}

bool SaveSettingsForm(SettingsForm* form, std::string* why) {
    switch (form->state) {
        case FormLoad::Unreadable:
        case FormLoad::OtherVersion:
        case FormLoad::Damaged:
            // The file was not read as it is: a save would decide on values it never held.
            if (why != nullptr) *why = "読めなかった設定ファイルには保存しやせん。開き直してくだせぇ。";
            return false;
        default: break;
    }
    // Without the password a change of the limits or of the password itself is never stored.
    if (!form->unlocked) {
        if (why != nullptr) *why = "パスワードが確かめられていないので、保存しやせん。";
        return false;
    }
    const auto changes = FormChanges(*form);
    const bool actionsChanged = FormActionsChanged(*form);
    std::vector<std::string> shown = LinesAsShown(form->actions);
    if (!SaveSettingChanges(changes, why, actionsChanged ? &shown : nullptr)) return false;
    form->loaded = form->values;
    form->actions = shown;
    form->loadedActions = shown;
    form->state = FormLoad::Ok;
    return true;
}

bool MakePassValue(const char* first, size_t firstLength, const char* second, size_t secondLength, bool none,
                   std::string* pass, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (none) {
        pass->clear();
        return true;
    }
    if (firstLength == 0) return refuse("パスワードを入れてくだせぇ。");
    if (firstLength > kTypedPasswordMost) return refuse("パスワードは 259 バイトまでですぜ。");
    // Compared whole, in constant time as the release does.
    unsigned diff = firstLength == secondLength ? 0u : 1u;
    for (size_t i = 0; i < firstLength; ++i)
        diff |= static_cast<unsigned>(static_cast<uint8_t>(first[i]) ^ static_cast<uint8_t>(i < secondLength ? second[i] : 0));
    if (diff != 0) return refuse("確認のパスワードが食い違ってますぜ。");
    for (size_t i = 0; i < firstLength; ++i)
        if (first[i] == '\r' || first[i] == '\n' || first[i] == '\0') return refuse("パスワードに改行は使えませんぜ。");
    if (!HashReleasePassword(first, firstLength, kPasswordIterations, pass))
        return refuse("パスワードの暗号化ができませんでしたぜ。保存しやせん。");
    return true;
}

std::string DescribePass(const std::string& stored) {
    switch (FormOfPass(stored.c_str())) {
        case PassForm::Empty: return "パスワードなし: 制限は解除できません。";
        case PassForm::Hashed: return "パスワードあり (ハッシュで保存)";
        case PassForm::Clear:
            return "古い形式の平文のパスワードが入っています。新しいパスワードを入れて保存すると、ハッシュに置き換えます。";
        default: return "パスワードの値が壊れています。新しく設定してくだせぇ。";
    }
}
