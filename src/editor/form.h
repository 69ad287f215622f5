// The settings program's model of vellumar.ini: every SETTING key it offers and the ACTION lines, loaded, changed and saved.
#pragma once

#include <map>
#include <string>
#include <vector>

// What the load found.
enum class FormLoad { Ok, Missing, Unreadable, OtherVersion, Damaged };

struct SettingsForm {
    std::map<std::string, std::string> values;   // every key of the catalogue: the file's value or its default
    std::map<std::string, std::string> loaded;   // the same as the file gave them
    std::vector<std::string> actions;            // the ACTION lines, each as the section read hands it over
    std::vector<std::string> loadedActions;
    FormLoad state = FormLoad::Missing;
    // A file with a release password saves nothing until the password was
    // given at the start (setting/gate.h); one without is open from its load.
    bool unlocked = false;
    // The Startup shortcut wanted: no key of the file, the shortcut itself
    // holds it; the program sets it from what it finds, the 起動と終了 page's box changes it.
    bool withWindows = false;
};

// Reads the file beside the program. Missing gives the defaults. Unreadable,
// OtherVersion and Damaged give the defaults too, with the reason in *why,
// and the form then refuses to save.
FormLoad LoadSettingsForm(SettingsForm* form, std::string* why);

const std::string& FormValue(const SettingsForm& form, const char* key);
int FormInt(const SettingsForm& form, const char* key);
void SetFormValue(SettingsForm* form, const char* key, const std::string& value);
void SetFormInt(SettingsForm* form, const char* key, int value);

// A check box taken into the form: a value that already reads as on (any
// number but 0) stays as the file wrote it.
void SetFormFlag(SettingsForm* form, const char* key, bool on);
// The Idle field: the minutes as the program reads them, "" when it reads the value as off.
std::string IdleFieldText(const SettingsForm& form);
// The field taken back: empty or 0 is off, else 1 to 240 minutes. A value the
// program reads as off stays as the file wrote it while the field says off.
// False with the reason, and the form unchanged, for anything else.
bool StoreIdleField(SettingsForm* form, const std::string& text, std::string* why);

// The keys the user changed since the load (or the last save), in the catalogue's order.
std::vector<std::pair<std::string, std::string>> FormChanges(const SettingsForm& form);
// The ACTION lines changed, or hold a stray tab that the save takes off (setting/reading.h).
bool FormActionsChanged(const SettingsForm& form);

// Saves what changed in one crash-safe replace; false with the reason, and
// nothing written, otherwise (a locked form saves nothing). After a save the form's values are its new base.
bool SaveSettingsForm(SettingsForm* form, std::string* why);

// The release password the user typed twice: on success *pass holds the value
// to store (the hashed form; empty for "パスワードなし"). Both typed buffers
// are the caller's to wipe.
bool MakePassValue(const char* first, size_t firstLength, const char* second, size_t secondLength, bool none,
                   std::string* pass, std::string* why);
// What the page says of the stored value.
std::string DescribePass(const std::string& stored);
// The longest password the release dialog reads whole.
constexpr size_t kTypedPasswordMost = 259;
